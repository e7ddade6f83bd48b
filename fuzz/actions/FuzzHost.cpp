#include "FuzzHost.h"

#include <ixcanvas/plugin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ixfuzz {

namespace {

FuzzHost*& Current()
{
    static FuzzHost* host = nullptr;
    return host;
}

int Roll(std::mt19937_64& random, int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

char* NewHostString(const std::string& text)
{
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (block == nullptr) std::abort();
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}

void IX_HOSTCALL AddAction(int32_t id, const char*, const char*,
                           IX_HOSTCALL_TAIL3(const uint8_t* types, int32_t, int32_t count))
{
    if (FuzzHost* host = Current()) host->Registered(id, types, count);
}

void IX_HOSTCALL SetVar(const char*, const char*)
{
    if (FuzzHost* host = Current()) host->MaybeNested(3);
}

void IX_HOSTCALL Script(const char*)
{
    // A subroutine: the host's script runs, which may be anything.
    if (FuzzHost* host = Current()) host->MaybeNested(60);
}

IxBool IX_HOSTCALL Access(int32_t code, char** text)
{
    FuzzHost* host = Current();
    if (host == nullptr || text == nullptr) return 0;
    if (Roll(host->random, 20) == 0) return 0;
    const std::string asked = *text ? *text : "";
    const std::string answer = host->AnswerInterface(code, asked);
    std::free(*text);
    *text = NewHostString(answer);
    return 1;
}

int Form(void*, ixh_form form) { return Current() ? Current()->DriveForm(form) : IXH_MODAL_CANCEL; }
int Box(void*, const char*, const char*, int, int buttons)
{
    return Current() ? Current()->DriveMessageBox(buttons) : IXH_MB_OK;
}
int Colour(void*, uint32_t, uint32_t* chosen) { return Current() ? Current()->DriveColour(chosen) : 0; }
int File(void*, const ixh_file_request*, char* name, size_t size, int* index)
{
    return Current() ? Current()->DriveFile(name, size, index) : 0;
}

} // namespace

FuzzHost::FuzzHost(std::mt19937_64& r, const HostileValues& v) : random(r), values(v)
{
    ixh_reset();
    Current() = this;
    names_ = {"Rect1", "Rect2", "\xD5\xEE\xEB\xF1\xF2"};
    qlRegisterPlugIn(&AddAction, nullptr, nullptr, &SetVar);
    qlRegisterScriptProcessor(&Script);
    qlRegisterInterfaceAccess(&Access);
    ixh_set_modal_driver(&Form, nullptr);
    ixh_set_message_box_driver(&Box, nullptr);
    ixh_set_color_driver(&Colour, nullptr);
    ixh_set_file_driver(&File, nullptr);
    ResetRectangles();
}

FuzzHost::~FuzzHost()
{
    qlMessage(2, 0, 0);
    qlRegisterPlugIn(nullptr, nullptr, nullptr, nullptr);
    qlRegisterScriptProcessor(nullptr);
    qlRegisterInterfaceAccess(nullptr);
    Current() = nullptr;
    ixh_reset();
}

void FuzzHost::Registered(std::int32_t id, const std::uint8_t* types, std::int32_t count)
{
    if (id <= 0) return;
    ActionInfo info{id, {}};
    for (std::int32_t i = 0; i < count; ++i) info.types.push_back(types[i]);
    actions_[id] = std::move(info);
}

ixh_window FuzzHost::Rectangle(const std::string& name) const
{
    const auto found = rectangles_.find(name);
    return found == rectangles_.end() ? 0 : found->second;
}

void FuzzHost::ResetRectangles()
{
    const int sizes[][2] = {{200, 150}, {64, 48}, {1, 1}};
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (const ixh_window old = Rectangle(names_[i]); old != 0 && ixh_window_exists(old)) continue;
        const ixh_window w = ixh_window_create(0, 0, 0, sizes[i][0], sizes[i][1]);
        ixh_window_show(w, 1);
        rectangles_[names_[i]] = w;
    }
}

void FuzzHost::DestroyRectangle(const std::string& name)
{
    if (const ixh_window w = Rectangle(name)) ixh_window_destroy(w);
}

void FuzzHost::MaybeNested(int percent)
{
    if (!nested || depth >= kMaxDepth || Roll(random, 100) >= percent) return;
    ++depth;
    nested();
    --depth;
}

std::string FuzzHost::AnswerInterface(std::int32_t code, const std::string& text)
{
    MaybeNested(10);
    if (code == IX_IA_OBJECT_WINDOW && Roll(random, 10) < 8) {
        char buffer[32] = {};
        if (const ixh_window w = Rectangle(text))
            ixh_window_handle_text(w, buffer, sizeof buffer);
        else
            std::strcpy(buffer, "0");
        return buffer;
    }
    if (code == IX_IA_SUBROUTINE_LIST && Roll(random, 2) == 0) return "Sub1\r\nSub2\r\n\xD5\xEE\xEB\r\n";
    return values.AnyText(random);
}

int FuzzHost::DriveForm(ixh_form form)
{
    MaybeNested(25);
    const int controls = ixh_form_control_count(form);
    static const char* const kProperties[] = {"text", "itemindex", "value", "caption", "visible", "enabled"};
    for (int edits = Roll(random, 6); edits > 0 && controls > 0; --edits) {
        char name[256] = {};
        ixh_form_control_name(form, Roll(random, controls), name, sizeof name);
        const int what = Roll(random, 10);
        if (what < 3) {
            ixh_form_press(form, name);
        } else {
            const std::string value =
                Roll(random, 3) == 0 ? std::to_string(Roll(random, 40) - 5) : values.AnyText(random);
            ixh_form_set(form, name, kProperties[Roll(random, 6)], value.c_str());
        }
        MaybeNested(5);
    }
    if (Roll(random, 8) == 0) ixh_form_key(form, Roll(random, 2) ? IXH_KEY_ENTER : IXH_KEY_ESCAPE);
    if (Roll(random, 6) == 0) {
        unsigned char pixels[4] = {};
        int width = 0, height = 0;
        ixh_form_render_rgba(form, pixels, 0, &width, &height);
    }
    static const int kResults[] = {IXH_MODAL_FROM_FORM, IXH_MODAL_OK, IXH_MODAL_OK, IXH_MODAL_CANCEL, IXH_MODAL_CLOSE};
    return kResults[Roll(random, 5)];
}

int FuzzHost::DriveMessageBox(int)
{
    MaybeNested(30);
    static const int kAnswers[] = {IXH_MB_OK, IXH_MB_CANCEL, IXH_MB_YES, IXH_MB_NO};
    return kAnswers[Roll(random, 4)];
}

int FuzzHost::DriveColour(std::uint32_t* chosen)
{
    MaybeNested(30);
    *chosen = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
    return Roll(random, 3) != 0;
}

int FuzzHost::DriveFile(char* fileName, std::size_t size, int* filterIndex)
{
    MaybeNested(30);
    const std::string name = values.FileName(random);
    if (size == 0) return 0;
    const std::size_t n = std::min(name.size(), size - 1);
    std::memcpy(fileName, name.data(), n);
    fileName[n] = '\0';
    *filterIndex = Roll(random, 25) - 2;
    return Roll(random, 4) != 0;
}

} // namespace ixfuzz
