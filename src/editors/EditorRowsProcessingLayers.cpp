// Editors of ids 64 to 111, one row each: dialog class, description key, then the fields
// in parameter order.
#include "editors/EditorRows.h"

namespace ix::editors {
namespace {

using namespace rows;

// The load fields of the mask, picture and layer actions show one description and no
// pattern part: the dialog lists every file under it.
constexpr std::string_view kCommonGraphicFilter =
    "Common Graphic Files (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;"
    "*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all;*.wdp;*.avi;*.mpg;*.wmv)";
// Used only by row 109; like the common filter, it has a description and no pattern part.
constexpr std::string_view kLayerFilter = "Layers (*.lyr)";

// The miniature list shared by rows 67 to 70 as their first field after the canvas; rows 64 to 66
// build their own with another key or label.
constexpr Field kMiniature = L("ComboBox1", "Label1", "147*", kMiniatureNames);
// The three shadow spins of row 83: range 0 to 100, starting at 1, with no Else value, so an
// unreadable parameter also shows 1.
constexpr NumberSpec kShadow = Range(0, 100, 1, 3);

// Same row shape as ids 1 to 63. Row 83 hides Label4 and ComboBox1 and moves SpinEdit4 with Label5
// to left 5, so the fourth number takes the list's place while the three kShadow spins sit at
// their own place, 170 and 310. Rows 91, 108 and 109 hand their filters to the form through
// SetOpenFilter. Row 94 has six text fields, so its action must declare six parameters; rows 77
// and 78 caption a field in code with an empty key, so no localization entry replaces it.
constexpr EditorSpec kRows[] = {
    {64, Combo, "098*", {C, L("ComboBox1", "Label1", "097*", kMiniatureNames)}},
    {65, Combo, "099*", {C, L("ComboBox1", "Label1", "097*", kMiniatureNames)}},
    {66,
     ComboSpin4,
     "150*",
     {C, L("ComboBox1", "Label4", "147*", kMiniatureNames), N("SpinEdit1", "Label1", "148*", Range(1, 600, 185, 3)),
      N("SpinEdit2", "Label2", "149*", Range(1, 600, 150, 3)).At(200)}},
    {67,
     Combo,
     "152*",
     {C, kMiniature, L("ComboBox2", "Label2", "150*", kTrueFalse).Captioned("Показать \\ Скрыть ( True \\ False ):")}},
    {68, Mini, "154*", {C, kMiniature, T("LEdit3", "153*", "SpeedButton4")}},
    {69, Mini, "156*", {C, kMiniature, T("LEdit3", "155*", "SpeedButton4 SpeedButton6")}},
    {70, Mini, "175*", {C, kMiniature, T("LEdit3", "174*", "SpeedButton4")}},
    {71, One, "103*", {C}},
    {72, Dubl, "105*", {CB, T("LEdit2", "104*", "SpeedButton2")}},
    {73, One, "106*", {C}},
    {74, One, "107*", {C}},
    {75, One, "108*", {C}},
    {76, One, "109*", {C}},
    {77,
     Combo,
     "121*",
     {C, L("ComboBox1", "Label1", "120*", kTextColours),
      N("SpinEdit1", "Label2", {}, Range(1, 10, 1, 2)).Captioned("Кол-во пикселей в группе:").At(260)}},
    {78,
     Combo,
     "123*",
     {C, L("ComboBox1", "Label1", {}, kTrueFalse).Captioned("True\\False:"),
      N("SpinEdit1", "Label2", "122*", Range(1, 10, 1, 2)).At(230)}},
    {79, Dubl, "125*", {CB, T("LEdit2", "124*", "SpeedButton2")}},
    {80, Dubl, "126*", {CB, T("LEdit2", "124*", "SpeedButton2")}},
    {81, Combo, "128*", {C, L("ComboBox1", "Label1", "127*", kFlipDirections)}},
    {82, Number, "130*", {C, N("SpinEdit1", "Label1", "129*", Range(0, 200, 0, 3))}},
    {83,
     ComboSpinPlus,
     "136*",
     {C, N("SpinEdit1", "Label1", "131*", kShadow), N("SpinEdit2", "Label2", "132*", kShadow).At(170),
      N("SpinEdit3", "Label3", "133*", kShadow).At(310), N("SpinEdit4", "Label5", "134*", Range(0, 100, 100, 3)).At(5),
      T("LEdit2", "135*", "SpeedButton2 SpeedButton1")},
     "Label4 ComboBox1"},
    {84, Dubl, "138*", {CB, T("LEdit2", "137*", "SpeedButton2")}},
    {85, One, "213*", {CB}},
    {86, One, "214*", {CB}},
    {87, Dubl, "216*", {C, T("LEdit2", "215*", "SpeedButton2")}},
    {88, Number, "218*", {C, N("SpinEdit1", "Label1", "217*", Range(0, 1000000000, 0, 20))}},
    {89, Dubl, "219*", {CB, T("LEdit2", "220*", "SpeedButton2")}},
    {90, Dubl, "222*", {CB, T("LEdit2", "221*", "SpeedButton2")}},
    {91,
     ComboSpinPlus,
     "228*",
     {CB, N("SpinEdit1", "Label1", "225*", Range(0, 360, 0, 3)),
      L("ComboBox1", "Label4", "226*", kTrueFalse).AcceptingLowerCase(),
      T("LEdit2", "227*", "SpeedButton2 SpeedButton3")},
     {},
     kCommonGraphicFilter},
    {92,
     ComboSpin4,
     "232*",
     {CB, L("ComboBox1", "Label4", "231*", kResampleFilters),
      N("SpinEdit1", "Label1", "229*", Range(1, 999999999, 1024, 9)),
      N("SpinEdit2", "Label2", "230*", Range(1, 999999999, 768, 9)).At(200)}},
    // The dialog actions take variable names, not a canvas: the variable picker stands in
    // for the object picker.
    {93, One, "040*", {T("LEdit1", "039*", "SpeedVariable")}, "Kn1"},
    {94,
     Seven,
     "145*",
     {T("LEdit1", "139*", "SpeedButton1"), T("LEdit2", "140*", "SpeedButton2"), T("LEdit3", "141*", "SpeedButton3"),
      T("LEdit4", "142*", "SpeedButton4"), T("LEdit5", "143*", "SpeedButton5"), T("LEdit6", "144*", "SpeedButton6")}},
    {95, One, "171*", {T("LEdit1", "170*", "SpeedVariable")}, "Kn1"},
    {96, One, "176*", {CB}},
    {97, One, "177*", {CB}},
    {98, One, "178*", {CB}},
    {99, Combo, "180*", {C, L("ComboBox1", "Label1", "179*", kLayerMoves)}},
    {100, One, "181*", {CB}},
    {101, Combo, "183*", {C, L("ComboBox1", "Label1", "182*", kTrueFalse)}},
    {102, One, "164*", {CB}},
    {103, Dubl, "188*", {C, T("LEdit2", "187*", "SpeedButton2")}},
    {104, Dubl, "190*", {C, T("LEdit2", "189*", "SpeedButton2")}},
    {105,
     Number,
     "193*",
     {C, N("SpinEdit1", "Label1", "191*", Range(0, 100, 0, 3)),
      N("SpinEdit2", "Label2", "192*", Range(0, 100, 1, 3)).At(200)}},
    {106, Combo, "195*", {C, L("ComboBox1", "Label1", "194*", kBlendNames)}},
    {107, Number, "197*", {C, N("SpinEdit1", "Label1", "196*", Range(0, 255, 0, 3))}},
    {108, Dubl, "173*", {CB, T("LEdit2", "172*", "SpeedButton2 SpeedButton3")}, {}, kCommonGraphicFilter},
    {109, Dubl, "200*", {C, T("LEdit2", "199*", "SpeedButton2 SpeedButton3")}, {}, kLayerFilter},
    {110, Dubl, "202*", {C, T("LEdit2", "201*", "SpeedButton2 SpeedButton4")}},
    {111, Dubl, "203*", {C, T("LEdit2", "201*", "SpeedButton2 SpeedButton4")}},
};

} // namespace

// Hands out the rows of ids 64 to 111 from static storage, so the span stays valid.
std::span<const EditorSpec> ProcessingLayerEditorSpecs() { return kRows; }

} // namespace ix::editors
