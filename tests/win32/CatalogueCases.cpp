// The catalogue and the localization file as a register-convention host sees them.

#include <sstream>
#include <string>
#include <vector>

#include "plugin/ExpectedCatalogue.h"
#include "plugin/LocalizationCases.h"
#include "win32/Harness.h"
#include "win32/PluginLibrary.h"
#include "win32/Probe.h"
#include "win32/RegisterCall.h"

namespace {

using ixtest::Registration;

// (Streams rather than string sums: GCC 12 warns falsely about those at -O3.)
std::string Describe(const ixtest::AddActionCall& call)
{
    // Writes id, name, typesHigh, count and every type so a failure shows both calls field by
    // field; int{t} makes each type print as a number.
    std::ostringstream text;
    text << call.id << ' ' << call.name << " high " << call.typesHigh << " count " << call.count << " types";
    for (auto t : call.types) text << ' ' << int{t};
    return text.str();
}

void ReportCase(int line, const char* name, const std::string& what)
{
    std::ostringstream text;
    text << name << ": " << what;
    // The caller's line is passed through, so the failure points at the check that found it, with
    // the row or case name in front.
    ixwin::ReportFailure(__FILE__, line, text.str());
}

} // namespace

IX_CASE(CatalogueByteForByte)
{
    ixwin::ProbeFolder folder;
    const std::vector<Registration> runs = folder.Run();
    IX_CHECK_EQ(runs.size(), 1u);
    // runs[0] is indexed below, so the case stops once the size check has failed.
    if (runs.size() != 1) return;
    const std::vector<ixtest::ExpectedRow> expected = ixtest::ExpectedRows();
    IX_CHECK_EQ(runs[0].calls.size(), 121u);
    IX_CHECK_EQ(runs[0].calls.size(), expected.size());
    // With no localization file in the folder, registration must show no message box at all.
    IX_CHECK(runs[0].messages.empty());
    // Bounded by both sizes, so a count mismatch already reported above still compares the common
    // prefix without reading past either vector.
    for (std::size_t i = 0; i < expected.size() && i < runs[0].calls.size(); ++i) {
        const ixtest::AddActionCall want = ixtest::ExpectedCall(expected[i]);
        if (!(runs[0].calls[i] == want)) {
            std::ostringstream what;
            what << "saw " << Describe(runs[0].calls[i]) << ", want " << Describe(want);
            ReportCase(__LINE__, expected[i].name.c_str(), what.str());
        }
    }
}

IX_CASE(RegistrationKeepsTheRegisterConvention)
{
    // In this process, whose folder holds no localization file.
    ixwin::PluginLibrary library;
    Registration registration;
    // Called in this process rather than through a probe; both counters staying zero shows the
    // register-convention call kept the stack balanced and the preserved registers intact.
    library.RegisterPlugIn(registration);
    IX_CHECK_EQ(ixStackImbalance, 0);
    IX_CHECK_EQ(ixRegistersClobbered, 0);
    IX_CHECK_EQ(registration.calls.size(), 121u);
}

IX_CASE(LocalizationTable)
{
    for (const ixtest::LocalizationCase& c : ixtest::kLocalizationCases) {
        ixwin::ProbeFolder folder;
        if (c.file) folder.Write("ixCanvas.loc", *c.file);
        const std::vector<Registration> runs = folder.Run();
        if (runs.size() != 1 || runs[0].calls.size() != 121) {
            ReportCase(__LINE__, c.name, "no complete registration");
            continue;
        }
        // The expected list is c.messages copies of kWarning, so both the number and the text of
        // the message boxes must match.
        if (runs[0].messages != std::vector<std::string>(static_cast<std::size_t>(c.messages), ixtest::kWarning)) {
            ReportCase(__LINE__, c.name, std::to_string(runs[0].messages.size()) + " message boxes");
        }
        std::map<std::int32_t, std::string> expected = ixtest::DefaultHints();
        // Expected hints start from the defaults and take over each changed hint by id; a case
        // that changes nothing expects exactly the defaults.
        for (const auto& [id, hint] : c.changedHints) expected[id] = hint;
        if (ixtest::HintsSeen(runs[0]) != expected) {
            ReportCase(__LINE__, c.name, "hints differ");
        }
    }
}

IX_CASE(LocalizationFileBesideTheLibraryIsNotRead)
{
    ixwin::ProbeFolder folder;
    // Two files with different texts; hint 1 must carry the text from the program's folder.
    folder.WriteBesideLibrary("ixCanvas.loc", ixtest::Header() + "002*beside the library\r\n");
    folder.Write("ixCanvas.loc", ixtest::Header() + "002*beside the program\r\n");
    const std::vector<Registration> runs = folder.Run();
    IX_CHECK_EQ(runs.size(), 1u);
    if (runs.size() == 1) IX_CHECK_EQ(ixtest::HintsSeen(runs[0])[1], std::string("beside the program"));
}

IX_CASE(LocalizationIsReadAfreshAtEveryRegistration)
{
    ixwin::ProbeFolder folder;
    // A header of only its first line makes the first registration show one message box, yet its
    // hint is still taken.
    folder.Write("ixCanvas.loc", ixtest::Lines({ixtest::kHeader[0], "002*before"}));
    folder.Write("step2.loc", ixtest::Header() + "002*after\r\n");
    // runs[1] is checked against step2.loc's text, so a reading kept from the first registration
    // would fail it.
    const std::vector<Registration> runs = folder.Run(2);
    IX_CHECK_EQ(runs.size(), 2u);
    if (runs.size() != 2) return;
    IX_CHECK_EQ(runs[0].messages.size(), 1u);
    IX_CHECK_EQ(ixtest::HintsSeen(runs[0])[1], std::string("before"));
    IX_CHECK(runs[1].messages.empty());
    IX_CHECK_EQ(ixtest::HintsSeen(runs[1])[1], std::string("after"));
}
