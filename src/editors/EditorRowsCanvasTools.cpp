// Editors of ids 1 to 63, one row each: dialog class, description key, then the fields in
// parameter order.
#include "editors/EditorRows.h"

namespace ix::editors {
namespace {

using namespace rows;

// The picture files a selection can be filled with or set to.
constexpr std::string_view kSelectionPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|"
    "Metafiles (*.wmf)|*.wmf";
// Default caption of the LEdit1 field of rows 16 and 62, which use that field as a plain text
// field with the object picker Kn1; key 001* may replace the caption through localization.
constexpr std::string_view kEdgeCanvasCaption = "Прямоугольник с объектом ixCanvas:";

// Radius of rows 30 to 37: the spin starts at 5 and, through AddNumber, shows the parameter's
// digits or else 2, so "12" shows 12 and "%r%" shows 2; an untouched spin still writes "%r%" back.
constexpr NumberSpec kRadius = Range(2, 100, 5, 3).Else(2);
// Rule P also treats a stored "0" as unreadable: in the outline spin of rows 26 and 27, "0" and
// "%w%" both show 1, while "3" shows 3.
constexpr NumberSpec kOutline = Range(1, 99, 2, 2, P).Else(1);
// Second spin of rows 34 to 36, placed at left 200; a parameter that is not plain digits shows 1.
constexpr NumberSpec kPressure = Range(1, 100, 4, 3).Else(1);
// Both spins of row 29; with rule P, "0" shows 1, like any text that is not plain digits.
constexpr NumberSpec kSpray = Range(1, 100, 10, 2, P).Else(1);
// No Else value: an unreadable parameter leaves the spin at 0, the value it starts with; rows 40,
// 41, 52 and 53 share it.
constexpr NumberSpec kByte = Range(0, 255, 0, 3);

// Each row reads {id, dialog class, description key, fields, controls to hide, open filter};
// RunEditor adds the fields in order, so field n shows parameter n, and a row whose field count
// differs from the catalogue's parameter count for its id edits nothing. T shows the pickers it
// names; the hide list removes controls the dialog shows by itself, so row 22 hides TForm10's
// Label1 and ComboBox1 and At(5) moves se2 and Label2 into their place, as row 29 does with
// SpinEdit1 on TFormComboPlus. Rows 12 and 17 give their caption in code with an empty key, so no
// localization entry replaces it.
constexpr EditorSpec kRows[] = {
    {1, One, "002*", {CB}},
    {2, One, "003*", {CB}},
    {3, Number, "007*",
     {C, N("SpinEdit1", "Label1", "004*", Range(1, 20000, 1, 5)),
      N("SpinEdit2", "Label2", "005*", Range(1, 20000, 1, 5)).At(130),
      N("SpinEdit3", "Label3", "006*", Range(0, 255, 255, 3)).At(255)}},
    {4, Combo, "009*", {C, L("ComboBox1", "Label1", "008*", kFalseTrue)}},
    {5, Box10, "012*",
     {C, T("LEdit2", "010*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "011*", kBackgroundStyles)}},
    {6, Box10, "015*",
     {C, T("LEdit2", "013*", "SpeedButton2 SpeedButton4"), L("ComboBox1", "Label1", "014*", kWallpaperStyles)}},
    {7, Plus, "019*",
     {C, T("LEdit2", "016*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "017*", kFalseTrue),
      T("LEdit3", "018*", "SpeedButton4 SpeedButton6")}},
    {8, Plus, "023*",
     {C, T("LEdit2", "020*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "021*", kFalseTrue),
      T("LEdit3", "022*", "SpeedButton4 SpeedButton6")}},
    {9, Box10, "026*",
     {C, T("LEdit2", "024*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "025*", kFalseTrue)}},
    {10, Box10, "029*",
     {C, T("LEdit2", "027*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "028*", kFalseTrue)}},
    {11, Dubl, "031*", {C, T("LEdit2", "030*", "SpeedButton2")}},
    {12, Combo, "032*", {C, L("ComboBox1", "Label1", {}, kFalseTrue).Captioned("True \\ False:")}},
    {13, Combo, "034*", {C, N("SpinEdit1", "Label1", "033*", Range(1, 20000, 100, 5)).At(5)}},
    {14, Combo, "036*", {C, L("ComboBox1", "Label1", "035*", kCursorNames)}},
    {15, Dubl, "038*", {C, T("LEdit2", "037*", "SpeedButton2 SpeedButton3")}},
    {16, Free, "043*",
     {T("LEdit1", "001*", "Kn1").Captioned(kEdgeCanvasCaption), T("LEdit2", "041*", "SpeedButton2"),
      T("LEdit3", "042*", "SpeedButton4")}},
    {17, Combo, "111*", {C, L("ComboBox1", "Label1", {}, kTrueFalse).Captioned("True \\ False:")}},
    {18, Combo, "167*",
     {C, L("ComboBox1", "Label1", "165*", kSizeKinds),
      N("SpinEdit1", "Label2", "166*", Range(100, 5000, 500, 4)).At(185)}},
    {19, Dubl, "169*", {C, T("LEdit2", "168*", "SpeedButton2 SpeedButton1")}},
    {20, Dubl, "224*", {CB, T("LEdit2", "223*", "SpeedButton2")}},
    {21, Dubl, "045*", {C, T("LEdit2", "044*", "SpeedButton2 SpeedButton1")}},
    {22, Box10, "048*",
     {C, T("LEdit2", "046*", "SpeedButton2 SpeedButton1"), N("se2", "Label2", "047*", Range(2, 99, 2, 2)).At(5)},
     "Label1 ComboBox1"},
    {23, Dubl, "050*", {C, T("LEdit2", "049*", "SpeedButton2 SpeedButton1")}},
    {24, Free, "053*",
     {C, T("LEdit2", "051*", "SpeedButton2"), T("LEdit3", "052*", "SpeedButton4 SpeedButton5")}},
    {25, Box10, "057*",
     {C, T("LEdit2", "054*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "055*", kLineStyles),
      N("se2", "Label2", "056*", Range(1, 99, 1, 2))}},
    {26, Figa, "063*",
     {C, N("SpinEdit1", "Label1", "058*", kOutline), T("LEdit2", "059*", "SpeedButton1 SpeedButton2"),
      L("ComboBox1", "Label2", "060*", kLineStyles), L("ComboBox2", "Label3", "061*", kFillStyles),
      T("LEdit3", "062*", "SpeedButton3 SpeedButton4")}},
    {27, Figa, "064*",
     {C, N("SpinEdit1", "Label1", "058*", kOutline), T("LEdit2", "059*", "SpeedButton1 SpeedButton2"),
      L("ComboBox1", "Label2", "060*", kLineStyles), L("ComboBox2", "Label3", "061*", kFillStyles),
      T("LEdit3", "062*", "SpeedButton3 SpeedButton4")}},
    {28, Box10, "067*",
     {C, T("LEdit2", "065*", "SpeedButton2 SpeedButton1"), L("ComboBox1", "Label1", "066*", kFillStyles)}},
    {29, ComboPlus, "070*",
     {C, T("LEdit2", "049*", "SpeedButton2 SpeedButton1"), N("SpinEdit1", "Label1", "068*", kSpray).At(5),
      N("SpinEdit2", "Label3", "069*", kSpray).At(160)},
     "ComboBox1"},
    {30, Number, "114*",
     {C, N("SpinEdit1", "Label1", "112*", kRadius), N("SpinEdit2", "Label2", "113*", Range(1, 100, 1, 3)).At(200)}},
    {31, Number, "114*",
     {C, N("SpinEdit1", "Label1", "112*", kRadius), N("SpinEdit2", "Label2", "115*", Range(4, 100, 4, 3)).At(200)}},
    {32, Number, "114*", {C, N("SpinEdit1", "Label1", "112*", kRadius)}},
    {33, Number, "114*",
     {C, N("SpinEdit1", "Label1", "112*", kRadius),
      N("SpinEdit2", "Label2", "113*", Range(1, 100, 1, 3).Else(4)).At(200)}},
    {34, Number, "114*", {C, N("SpinEdit1", "Label1", "112*", kRadius), N("SpinEdit2", "Label2", "113*", kPressure).At(200)}},
    {35, Number, "114*", {C, N("SpinEdit1", "Label1", "112*", kRadius), N("SpinEdit2", "Label2", "113*", kPressure).At(200)}},
    {36, Number, "114*", {C, N("SpinEdit1", "Label1", "112*", kRadius), N("SpinEdit2", "Label2", "113*", kPressure).At(200)}},
    {37, DublColor, "119*",
     {C, N("SpinEdit1", "Label1", "112*", kRadius), T("LEdit2", "116*", "SpeedButton1 SpeedButton2"),
      T("LEdit3", "117*", "SpeedButton3 SpeedButton4"), L("ComboBox1", "Label2", "118*", kGradientStyles)}},
    {38, Combo3, "163*",
     {C, L("ComboBox1", "Label1", "157*", kBrushShapes), N("SpinEdit1", "Label2", "158*", Range(2, 150, 10, 3)),
      L("ComboBox2", "Label3", "159*", kTrueFalse), N("SpinEdit2", "Label4", "160*", Range(0, 255, 255, 3)),
      L("ComboBox3", "Label5", "161*", kBlendNames), T("LEdit2", "162*", "SpeedButton2 SpeedButton1")}},
    {39, One, "146*", {CB}},
    {40, Number, "186*",
     {C, N("SpinEdit1", "Label1", "184*", Range(1, 99, 6, 2)), N("SpinEdit2", "Label2", "185*", kByte)}},
    {41, Number, "087*", {C, N("SpinEdit1", "Label1", "086*", kByte)}},
    {42, Combo, "072*", {C, L("ComboBox1", "Label1", "071*", kMagicWandStyles)}},
    {43, Number, "234*", {C, N("SpinEdit1", "Label1", "233*", Range(0, 255, 15, 3))}},
    {44, One, "073*", {CB}},
    {45, One, "074*", {CB}},
    {46, One, "075*", {CB}},
    {47, One, "076*", {CB}},
    {48, Fo, "094*",
     {C, T("LEdit2", "090*", "SpeedButton2"), T("LEdit3", "091*", "SpeedButton4"), T("LEdit4", "092*", "SpeedButton6"),
      T("LEdit5", "093*", "SpeedButton9")}},
    {49, Dubl, "077*", {C, T("LEdit2", "049*", "SpeedButton2 SpeedButton1")}},
    {50, Dubl, "079*", {CB, T("LEdit2", "078*", "SpeedButton2 SpeedButton3")}, {}, kSelectionPictureFilter},
    {51, Dubl, "080*", {CB, T("LEdit2", "078*", "SpeedButton2 SpeedButton3")}, {}, kSelectionPictureFilter},
    {52, Number, "082*", {C, N("SpinEdit1", "Label1", "081*", kByte)}},
    {53, NumbColor, "085*",
     {C, N("SpinEdit1", "Label1", "081*", kByte), T("LEdit2", "083*", "SpeedButton2 SpeedButton1"),
      T("LEdit3", "084*", "SpeedButton3 SpeedButton4")}},
    {54, Number, "089*", {C, N("SpinEdit1", "Label1", "088*", Range(1, 20, 8, 2).Else(0))}},
    {55, One, "095*", {CB}},
    {56, One, "096*", {CB}},
    {57, One, "198*", {C}},
    {58, One, "100*", {CB}},
    {59, Combo, "102*", {C, N("SpinEdit1", "Label1", "101*", Range(1, 100, 3, 3).Else(1)).At(5)}},
    {60, One, "110*", {C}},
    {61, DublColor, "208*",
     {C, N("SpinEdit1", "Label1", "204*", Range(1, 99, 5, 2)), T("LEdit2", "205*", "SpeedButton1 SpeedButton2"),
      T("LEdit3", "206*", "SpeedButton3 SpeedButton4"),
      L("ComboBox1", "Label2", "207*", kTrueFalse).AcceptingLowerCase()}},
    {62, Free, "211*",
     {T("LEdit1", "001*", "Kn1").Captioned(kEdgeCanvasCaption), T("LEdit2", "209*", "SpeedButton2 SpeedButton1"),
      T("LEdit3", "210*", "SpeedButton4 SpeedButton9")}},
    {63, One, "212*", {CB}},
};

}  // namespace

// Hands out the 63 rows of ids 1 to 63; kRows has static storage, so the span stays valid for the
// whole program.
std::span<const EditorSpec> CanvasToolEditorSpecs() { return kRows; }

}  // namespace ix::editors
