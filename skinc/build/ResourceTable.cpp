#include "skinc/build/ResourceTable.h"

namespace tessel {

const std::array<ResourceRow, 15>& resourceTable() {
    // One text row followed by fourteen image rows. The ids are not in ascending order (1115
    // follows 1117), so lookups must search by id rather than by position. Button rows carry three
    // names each, the slider row two and the logo row one.
    static constexpr std::array<ResourceRow, 15> kRows{{
        {1100, kTextType, {"PLAYER_CONFIG_1", "", ""}},
        {1101, kImageType, {"BACKGROUND_1_1", "BACKGROUND_1_2", "BACKGROUND_1_3"}},
        {1105, kImageType, {"BUT_FIRST_1_I", "BUT_FIRST_1_F", "BUT_FIRST_1_D"}},
        {1106, kImageType, {"BUT_BACK_1_I", "BUT_BACK_1_F", "BUT_BACK_1_D"}},
        {1107, kImageType, {"BUT_STOP_1_I", "BUT_STOP_1_F", "BUT_STOP_1_D"}},
        {1108, kImageType, {"BUT_NEXT_1_I", "BUT_NEXT_1_F", "BUT_NEXT_1_D"}},
        {1109, kImageType, {"BUT_LAST_1_I", "BUT_LAST_1_F", "BUT_LAST_1_D"}},
        {1110, kImageType, {"BUT_INFO_1_I", "BUT_INFO_1_F", "BUT_INFO_1_D"}},
        {1111, kImageType, {"BUT_MINI_1_I", "BUT_MINI_1_F", "BUT_MINI_1_D"}},
        {1112, kImageType, {"BUT_MENU_1_I", "BUT_MENU_1_F", "BUT_MENU_1_D"}},
        {1113, kImageType, {"BUT_CLOSE_1_I", "BUT_CLOSE_1_F", "BUT_CLOSE_1_D"}},
        {1116, kImageType, {"BUT_SPEAKERON_1_I", "BUT_SPEAKERON_1_F", "BUT_SPEAKERON_1_D"}},
        {1117, kImageType, {"BUT_SPEAKEROFF_1_I", "BUT_SPEAKEROFF_1_F", "BUT_SPEAKEROFF_1_D"}},
        {1115, kImageType, {"SLIDER_BG_1", "SLIDER_BUT_1", ""}},
        {1118, kImageType, {"LOGO", "", ""}},
    }};
    return kRows;
}

const ResourceRow* buttonResourceRow(int resourceId) {
    // The range check rejects most ids at once. Inside the range, 1115 is excluded because it is
    // the slider row, and 1114 has no row, so it also yields nullptr.
    if (resourceId < 1105 || resourceId > 1117) return nullptr;
    for (const ResourceRow& row : resourceTable())
        if (row.id == resourceId && row.id != 1115) return &row;
    return nullptr;
}

} // namespace tessel
