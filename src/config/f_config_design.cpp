// The dialog's controls as designed: positions, texts, ranges and what each shows before the
// dialog is set up. The option controls start hidden; SetControls shows those the content uses.
#include <string>
#include <utility>
#include <vector>

#include "config/f_config.h"

namespace config {
namespace {

using components::TAlignment;
using components::TBevel;
using components::TButton;
using components::TCheckBox;
using components::TComboBox;
using components::TControl;
using components::TControlBounds;
using components::TEdit;
using components::TGroupBox;
using components::TLabel;
using components::TPageControl;
using components::TPanel;
using components::TTabSheet;
using components::TTrackBar;
using components::TTrackBarOrientation;
using components::TUpDown;

// How a control shows its text, and its state, as designed.
struct TLook {
  // The constants below name these fields in declaration order, as designated initializers must,
  // so reordering the fields breaks their compilation.
  bool Bold = false;
  bool Underline = false;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool WordWrap = false;
  bool Visible = true;
  bool Enabled = true;
};

// Orientation comes last with a default, so a list of four numbers makes a horizontal bar: {25,
// 1000, 100, 10} runs from 25 to 1000, starts at 100 and has a frequency of 10.
struct TTrackDesign {
  int Min, Max, Position, Frequency;
  TTrackBarOrientation Orientation = TTrackBarOrientation::trHorizontal;
};

// Makes the dialog's controls, each owned by the dialog.
class Designer {
public:
  // Keeps only the owner's pointer, so a local Designer in each Create method costs next to
  // nothing and the controls outlive it.
  explicit Designer(base::TComponent* owner) : owner_(owner) {}

  // Works for a control type whose constructor takes owner, parent, name and bounds. Bounds are
  // left, top, width and height relative to the parent, so the parent must be made first.
  template <class T>
  T* Add(TControl* parent, std::string name, TControlBounds bounds, std::string caption = {},
         const TLook& look = {}) const {
    T* control = new T(owner_, parent, std::move(name), bounds);
    control->SetCaption(std::move(caption));
    control->Bold = look.Bold;
    control->Underline = look.Underline;
    control->Alignment = look.Alignment;
    control->WordWrap = look.WordWrap;
    control->SetVisible(look.Visible);
    control->SetEnabled(look.Enabled);
    return control;
  }

  // Does not go through Add because a tab sheet is constructed without bounds.
  TTabSheet* Page(TPageControl* parent, std::string name, std::string caption) const {
    auto* page = new TTabSheet(owner_, parent, std::move(name));
    page->SetCaption(std::move(caption));
    return page;
  }

  // Passes an empty caption to Add, so the panel's own name or text never comes from here.
  TPanel* Panel(TControl* parent, std::string name, TControlBounds bounds, TBevel inner, TBevel outer,
                const TLook& look = {}) const {
    auto* panel = Add<TPanel>(parent, std::move(name), bounds, {}, look);
    panel->BevelInner = inner;
    panel->BevelOuter = outer;
    return panel;
  }

  TTrackBar* TrackBar(TControl* parent, std::string name, TControlBounds bounds, const TTrackDesign& track,
                      const TLook& look = {}) const {
    auto* bar = Add<TTrackBar>(parent, std::move(name), bounds, {}, look);
    bar->Orientation = track.Orientation;
    bar->Frequency = track.Frequency;
    // The range goes in before the position, so a start value such as 100 is not set against the
    // bar's initial range. No handler is attached yet, because callers assign OnChange only once
    // the bar is returned.
    bar->SetRange(track.Min, track.Max);
    bar->SetPosition(track.Position);
    return bar;
  }

  TComboBox* ComboBox(TControl* parent, std::string name, TControlBounds bounds, std::vector<std::string> items,
                      const TLook& look = {}) const {
    auto* box = Add<TComboBox>(parent, std::move(name), bounds, {}, look);
    // The items must be in place before a caller selects one by index.
    box->Items = std::move(items);
    return box;
  }

  TButton* Button(TControl* parent, std::string name, TControlBounds bounds, std::string caption,
                  components::TModalResult result) const {
    auto* button = Add<TButton>(parent, std::move(name), bounds, std::move(caption));
    button->ModalResult = result;
    return button;
  }

private:
  base::TComponent* owner_;
};

// Fields left out keep TLook's defaults, so kHidden differs from a plain look in visibility alone.
constexpr TLook kHidden{.Visible = false};
constexpr TLook kDisabled{.Enabled = false};
constexpr TLook kBold{.Bold = true};
constexpr TLook kBoldUnderlined{.Bold = true, .Underline = true};
constexpr TLook kCentred{.Alignment = TAlignment::taCenter};
constexpr TLook kWrapped{.WordWrap = true};
constexpr TLook kHiddenWrapped{.WordWrap = true, .Visible = false};
constexpr TLook kHiddenBoldCentred{.Bold = true, .Alignment = TAlignment::taCenter, .Visible = false};
constexpr TLook kHiddenBoldCentredWrapped{
    .Bold = true, .Alignment = TAlignment::taCenter, .WordWrap = true, .Visible = false};

// The literals join into one string without line breaks; the label's WordWrap fits it to the
// width.
constexpr const char* kCornersOkText =
    "You can display the screen saver immediately, or prevent it from appearing at all, by moving the mouse "
    "pointer to a corner on the screen. Click the corners you want to use.";
#ifdef _WIN32
// Both branches define the same name, so CreateGeneralPage needs no platform check of its own.
constexpr const char* kCornersBadText =
    "The system agent must be active in order for you to display the screen saver immediately by moving the "
    "mouse pointer to a corner on the screen.";
#else
// Here no agent of the system watches the corners: the daemon that starts the savers does, if at all.
constexpr const char* kCornersBadText =
    "On this system hot corners belong to the screen-saver daemon that starts the savers; set them there if "
    "it offers them. The picture shows the corners stored here.";
#endif
constexpr const char* kCornersNTText =
    "Windows NT does not have 'hot corners' (that allow you to display the screen saver immediately by moving "
    "the mouse pointer to a corner on the screen).";

}  // namespace

// Builds the dialog from the outside in: the page control, its two tabs, then the controls on
// them, since each step uses the parent made before it. Nothing is read from the package or the
// registry here; FormShow does that later and overwrites many of these start values. The page
// control and the Cancel button both end at x = 369 (4 + 365 and 294 + 75).
TConfigForm::TConfigForm(base::TComponent* owner) : framework::TScrDialog(owner, "ConfigForm", 373, 425) {
  Purpose = framework::TScrMode::smConfig;
  const Designer d(this);
  PageControl = d.Add<TPageControl>(Form, "PageControl", {4, 4, 365, 385});
  GeneralTab = d.Page(PageControl, "GeneralTab", "General");
  OptionsTab = d.Page(PageControl, "OptionsTab", "Information");
  // Information is the page shown first; FormShow switches to General when the package asks for
  // it.
  PageControl->SetActivePage(OptionsTab);
  CreateGeneralPage();
  CreateInformationPage();
  CreateButtons();

  // BtnOkClick calls Store on this component before it saves the preferences, so it must exist by
  // the time OK can be pressed.
  ScrSettings = new framework::TScrSettings(this);
  ScrSettings->MouseThreshold = 100;
  ScrSettings->MouseThresholdIndex = 1;
  ScrSettings->PasswordDelay = 100;
  ScrSettings->DisableActiveConfig = true;
  ScrControl = new framework::TScrControl(this);
  ScrControl->LogFile = "OutputDebugString";
  ScrControl->TraceLevel = framework::TTraceLevel::tlNone;
}

// The framework's panel finds these controls by their names and edits the general settings
// through them.
void TConfigForm::CreateGeneralPage() {
  const Designer d(this);
  // The parent of the controls below, so their positions count from the panel's corner and not
  // from the tab's.
  ScrGeneral = d.Add<framework::TScrGeneral>(GeneralTab, "ScrGeneral", {0, 0, 357, 357});
  ScrGeneral->DisableActiveConfig = true;
  ScrGeneral->AllowMute = false;
  ScrGeneral->OnChange = [this](base::TObject* sender) { ScrGeneralChange(sender); };

  // The three corner texts overlap in the strip above the picture, which starts at y = 64 (21 +
  // 43), so no more than one should be visible at a time. As designed that is the NT text.
  GenTxtCornersOk = d.Add<TLabel>(ScrGeneral, "GenTxtCornersOk", {21, 8, 282, 43}, kCornersOkText, kHiddenWrapped);
  GenTxtCornersBad = d.Add<TLabel>(ScrGeneral, "GenTxtCornersBad", {21, 21, 282, 43}, kCornersBadText, kHiddenWrapped);
  GenTxtCornersNT = d.Add<TLabel>(ScrGeneral, "GenTxtCornersNT", {21, 21, 282, 43}, kCornersNTText, kWrapped);
  GenCornersMonitor = d.Add<framework::TScrMonitor>(ScrGeneral, "GenCornersMonitor", {80, 64, 184, 170});

  GenGrpOptions = d.Add<TGroupBox>(ScrGeneral, "GenGrpOptions", {16, 248, 321, 78},
                                   "Options for dismissing the screen saver");
  GenTxtSensitivity = d.Add<TLabel>(GenGrpOptions, "GenTxtSensitivity", {8, 24}, "&Mouse sensitivity");
  GenCmbSensitivity = d.ComboBox(GenGrpOptions, "GenCmbSensitivity", {100, 20, 205},
                                 {"High", "Normal", "Low", "Ignore mouse movement"}, kDisabled);
  // Indexes follow the order of the item list, so 0 selects "High"; inserting an item would shift
  // the meaning of the later ones.
  GenCmbSensitivity->SetItemIndex(0);
  GenTxtSensitivity->FocusControl = GenCmbSensitivity;
  GenTxtWait = d.Add<TLabel>(GenGrpOptions, "GenTxtWait", {8, 52}, "&Wait");
  GenEdtWait = d.Add<TEdit>(GenGrpOptions, "GenEdtWait", {40, 48, 29}, "0", kDisabled);
  GenTxtWait->FocusControl = GenEdtWait;
  // Starts at x = 69, exactly where the edit field ends (40 + 29), so moving or widening the field
  // means moving this too.
  GenUpdWait = d.Add<TUpDown>(GenGrpOptions, "GenUpdWait", {69, 48}, {}, kDisabled);
  GenUpdWait->Min = 0;
  GenUpdWait->Wrap = false;
  GenUpdWait->Associate = GenEdtWait;
  // Agrees with the "0" the associated edit field starts with.
  GenUpdWait->SetPosition(0);
  GenCmbWait = d.ComboBox(GenGrpOptions, "GenCmbWait", {100, 48, 65}, {"seconds", "minutes"}, kDisabled);
  GenTxtWaitTwo = d.Add<TLabel>(GenGrpOptions, "GenTxtWaitTwo", {172, 52}, "before requiring a password");

  // Sits among the framework's controls, but the dialog itself looks after it: FormShow hides it,
  // SetControls shows it when the content has audio, and LoadRegistry and SaveRegistry carry its
  // state as a preference.
  GenChkMute = d.Add<TCheckBox>(ScrGeneral, "GenChkMute", {20, 335, 125, 17}, "M&ute");
  GenChkActive = d.Add<TCheckBox>(ScrGeneral, "GenChkActive", {172, 335, 157, 17}, "&Disable active-configuration",
                                  kHidden);
  // Checked although hidden, in line with the DisableActiveConfig set on both ScrGeneral and
  // ScrSettings.
  GenChkActive->SetChecked(true);
}

// Stacks the page inside Panel1: picture, caption line, options area, then the text panel. The
// labels made here without a caption get their texts from the package in GetDataFromList, and
// LoadConfigImage supplies the picture.
void TConfigForm::CreateInformationPage() {
  const Designer d(this);
  Panel1 = d.Panel(OptionsTab, "Panel1", {13, 8, 329, 337}, TBevel::bvNone, TBevel::bvLowered);
  BitmapPanel = d.Panel(Panel1, "BitmapPanel", {8, 10, 313, 71}, TBevel::bvNone, TBevel::bvRaised);
  // Fills the panel inside its one-pixel bevel.
  ConfigImage = d.Add<support::TJPEGImage>(BitmapPanel, "ConfigImage", {1, 1, 311, 69});
  // Fits a picture of another size to the 311 by 69 area. This and the decoding choices below are
  // set before FormShow loads the picture.
  ConfigImage->SetStretch(true);
  // The exact choices for the one small picture: a palette made for it, error diffusion, the
  // accurate inverse DCT and smooth upsampling.
  ConfigImage->SetNumOfColors(support::TNumOfColors::_256);
  ConfigImage->SetDCTMethod(support::TDCTMethod::Integ);
  ConfigImage->SetDither(support::TDither::FS);
  ConfigImage->SetFastProcessing(false);
  ConfigImage->SetGrayScale(false);
  ConfigImage->SetNoSmooth(false);
  ConfigImage->SetOnePass(false);
  ConfigImage->SetProgressStep(10);
  Label1 = d.Add<TLabel>(Panel1, "Label1", {1, 86, 320, 16}, {}, kCentred);

  CreateOptionsArea();

  Panel3 = d.Panel(Panel1, "Panel3", {8, 240, 313, 89}, TBevel::bvNone, TBevel::bvRaised);
  // The four text lines stand 16 pixels apart, from 14 to 62, inside a panel 89 high.
  Label2 = d.Add<TLabel>(Panel3, "Label2", {16, 14}, {}, kBoldUnderlined);
  Label3 = d.Add<TLabel>(Panel3, "Label3", {16, 30}, {}, kBold);
  Label4 = d.Add<TLabel>(Panel3, "Label4", {16, 46}, {}, kBold);
  Label5 = d.Add<TLabel>(Panel3, "Label5", {16, 62}, {}, kBold);
}

// Makes the controls for the preferences. Their visibility is decided later: SetControls first
// hides the motion controls, then shows those that suit the current logo's motion value.
void TConfigForm::CreateOptionsArea() {
  const Designer d(this);
  Panel2 = d.Panel(Panel1, "Panel2", {8, 104, 313, 129}, TBevel::bvNone, TBevel::bvRaised);
  // GetDataFromList replaces this caption when the content has backgrounds, while the logo and
  // video readers append to whatever stands here. Without backgrounds, the trailing blanks
  // therefore stay in front of " + Logos" or " + Video".
  ScrTypeLabel = d.Add<TLabel>(Panel2, "ScrTypeLabel", {64, 8}, "ScreenSaver Type:" + std::string(19, ' '),
                               kBoldUnderlined);

  // Shown by SetControls only when there are overlays and the entry count is not 1, as a single
  // entry leaves nothing to choose.
  LogoPanel = d.Panel(Panel2, "LogoPanel", {8, 8, 49, 113}, TBevel::bvRaised, TBevel::bvLowered, kHidden);
  Label8 = d.Add<TLabel>(LogoPanel, "Label8", {5, 4}, "Logo Nr.");
  // The position is the zero-based index into the logo arrays, so the largest is kMaxLogoEntries -
  // 1. GetDataFromList narrows it to the content's count: 3 logos give positions 0 to 2.
  LogoNrBar = d.TrackBar(LogoPanel, "LogoNrBar", {8, 16, 35, 82},
                         {0, kMaxLogoEntries - 1, 0, 1, TTrackBarOrientation::trVertical});
  // Attached only after the bar has its range and position, because LogoNrBarChange runs
  // SetControls, which uses controls created further down.
  LogoNrBar->OnChange = [this](base::TObject* sender) { LogoNrBarChange(sender); };
  // Shows the position plus one, so "1" belongs to the bar's start position 0.
  LabelLogoNo = d.Add<TLabel>(LogoPanel, "LabelLogoNo", {16, 96}, "1", kCentred);

  // One handler serves the three bars and the check box, since GetControls ignores the sender and
  // copies all four values. It does nothing while SetControls has Updating set; otherwise loading
  // one bar would copy the others' old values over the new logo's entry.
  const base::TNotifyEvent getControls = [this](base::TObject* sender) { GetControls(sender); };
  Label40 = d.Add<TLabel>(Panel2, "Label40", {67, 24, 37, 26}, "Logo Speed", kHiddenBoldCentredWrapped);
  // By the labels beneath it, the low end is fast and the high end slow, so a larger stored value
  // means a slower logo.
  Speed = d.TrackBar(Panel2, "Speed", {104, 24, 201, 33}, {25, 1000, 100, 10}, kHidden);
  Speed->OnChange = getControls;
  Label20 = d.Add<TLabel>(Panel2, "Label20", {114, 56}, "| Fast", kHidden);
  Label30 = d.Add<TLabel>(Panel2, "Label30", {266, 56}, "Slow | ", kHidden);
  // The text changes with the motion: ShowMotionControls makes it "  Step" where one step value is
  // enough, and SetControls puts "H-Step" back before each update.
  Label6 = d.Add<TLabel>(Panel2, "Label6", {65, 76, 40, 13}, "H-Step", kHiddenBoldCentred);
  StepH = d.TrackBar(Panel2, "StepH", {104, 72, 81, 37}, {1, 10, 1, 1}, kHidden);
  StepH->OnChange = getControls;
  Label7 = d.Add<TLabel>(Panel2, "Label7", {186, 76, 39, 13}, "V-Step", kHiddenBoldCentred);
  // Ends at x = 305 (224 + 81), level with the right end of the speed bar above (104 + 201).
  StepV = d.TrackBar(Panel2, "StepV", {224, 72, 81, 37}, {1, 10, 1, 1}, kHidden);
  StepV->OnChange = getControls;
  // Its visibility depends on AllowFullScreenOption alone, so it can appear even when the content
  // has no logos or video.
  BgFull = d.Add<TCheckBox>(Panel2, "BgFull", {96, 104, 201, 17}, "BackGround FullScreen -----------",
                            TLook{.Bold = true, .Visible = false});
  BgFull->BoxRight = true;
  BgFull->OnClick = getControls;
}

// OK has a handler that stores the settings; Cancel has none, so changes already copied into the
// form's members are never written when it is pressed.
void TConfigForm::CreateButtons() {
  const Designer d(this);
  BtnOk = d.Button(Form, "BtnOk", {210, 396, 75, 23}, "OK", components::TModalResult::mrOk);
  BtnOk->Default = true;
  BtnOk->OnClick = [this](base::TObject* sender) { BtnOkClick(sender); };
  BtnCancel = d.Button(Form, "BtnCancel", {294, 396, 75, 23}, "Cancel", components::TModalResult::mrCancel);
  BtnCancel->Cancel = true;
}

}  // namespace config
