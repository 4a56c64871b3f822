// The ids of every command of Quillet's windows: the menu bar, the toolbar, the keys, the grid's
// context menus and the explorer's. One command has one id wherever it is offered; the numbers
// are those of the program's resources, and commands without a number of their own take one
// from the block 40100-40199.
#pragma once

namespace quillet {

enum class CommandId : int {
    None = 0, // a separator in a menu's layout
    // File
    NewShow = 32832,
    OpenShow = 32833,
    SaveShow = 32834,
    SaveShowAs = 32835,
    Exit = 57665,
    // Image folder
    OpenFolderInMainWindow = 147,
    OpenFolderInExternalWindow = 135,
    UpdateMainWindow = 136,
    MinimizeExternalWindows = 32825,
    ArrangeExternalWindows = 32824,
    CloseExternalWindows = 32826,
    StartAsPresentation = 130,
    // Image (also in the grid's menus; 131 takes entries out of a show in show mode)
    ViewImage = 114,
    EditImage = 126,
    RenameImage = 116,
    UpdateImage = 129,
    ImageInformation = 115,
    CopyImage = 112,
    MoveImage = 113,
    DeleteImage = 131,
    CompareImages = 132,
    PrefixImages = 133,
    SelectAllImages = 137,
    // Slide show
    ToggleMode = 32836,
    ShowSettings = 32839,
    CreateWebShow = 32847,
    ExportVideo = 32870, // a command of this port
    // Image scrambler
    ScrambleFolder = 32837,
    DescrambleFolder = 32838,
    // Program settings
    ThumbnailSettings = 32773,
    GraphicEditor = 32774,
    RecycleBin = 32827,
    UserSettings = 32848,
    // Help
    Tutorial = 32840,
    StepByStepTutorial = 32855,
    HelpAssistantAutoStart = 32851,
    TipOfTheDay = 170,
    Support = 32857,
    About = 57664,
    // Toolbar and keys only
    Present = 32845,
    OpenFileManager = 32846,
    ToggleHelpAssistant = 32852,
    StopProduction = 32781,
    // The grid's context menus only
    ImageProperties = 144,
    OpenNewFolder = 146, // also the explorer's "open in main window", on the clicked folder
    CreateAndOpenSubfolder = 148,
    AddSubShow = 153,
    AddClips = 154,
    AddImages = 156,
    ImagePassword = 158,
    SortImages = 32856,
    // The explorer's context menus only
    CreateAndOpenInExternalWindow = 134,
    CreateSubfolder = 141,
    PresentClickedFolder = 143, // the folder tree's "start as presentation"
    RefreshFolderTree = 40101,
    RefreshFileList = 40102,
};

} // namespace quillet
