// Identifiers of the module's dialog templates, strings and controls. Shared by the .rc source
// and the code; the .rc preprocessor reads it too, so it holds #define lines only.
#ifndef KEYFORGE_RESOURCE_H
#define KEYFORGE_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Dialog templates.
#define IDD_SETTING_BASIC 129
#define IDD_SETTING_ADVANCED 130
#define IDD_PROMPT_RESET 133
#define IDD_KEYFORGE_HELPER 134

// Strings.
#define IDS_PAGE_BASIC 102
#define IDS_PAGE_ADVANCED 103
#define IDS_SCHEME_1 104
#define IDS_SCHEME_2 105
#define IDS_SCHEME_3 106
#define IDS_RECOMMEND_CONFIRM 136
#define IDS_RECOMMEND_CAPTION 137
#define IDS_KEY_IN_USE 138
#define IDS_CHAT_PREFIX 139
#define IDS_COMBO_IN_USE 141
// Which binding holds a refused key (the line added to the refusal message), and the bindings.
#define IDS_KEY_HELD_BY 142
// Which key keeps a refused keypad preset or quick-chat key set off (the line added to 141).
#define IDS_COMBO_KEY_TAKEN 143
#define IDS_USE_FREE 150
#define IDS_USE_NO_KEY 151
#define IDS_USE_RESERVED 152
#define IDS_USE_HERO_SKILL 153
#define IDS_USE_ITEM 154
#define IDS_USE_REMAP 155
#define IDS_USE_COMBO 156
#define IDS_USE_SHOW_FBLOOD 157
#define IDS_USE_SHOW_EBLOOD 158
#define IDS_USE_HOTKEY_CONTRL 159
#define IDS_USE_WIN_LOCK_MOUSE 160
#define IDS_USE_QUICK_CHAT_KEY 161
#define IDS_USE_NUM_COMBO 162
#define IDS_USE_CHAT_SET 163
#define IDS_USE_WHEEL_UP 164
#define IDS_USE_MIDDLE 165
#define IDS_USE_WHEEL_DOWN 166
// What the key boxes that hold no key of a conflict edit (their tooltips).
#define IDS_BOX_REMAP_SRC 167
#define IDS_BOX_COMBO_KEY 168
// Labels of the keyboard picture (keyforge map).
#define IDS_MAP_HERO 170
#define IDS_MAP_ITEM 171
#define IDS_MAP_REMAP 172
#define IDS_MAP_COMBO 173
#define IDS_MAP_CHAT 174
#define IDS_MAP_PRESET 175
#define IDS_MAP_TOGGLE_FBLOOD 176
#define IDS_MAP_TOGGLE_EBLOOD 177
#define IDS_MAP_TOGGLE_ENABLE 178
#define IDS_MAP_TOGGLE_LOCK_MOUSE 179
#define IDS_MAP_TOGGLE_QUICK_CHAT 180
#define IDS_MAP_WHEEL_UP 181
#define IDS_MAP_MIDDLE 182
#define IDS_MAP_WHEEL_DOWN 183
#define IDS_MAP_LEGEND_BOUND 184
#define IDS_MAP_LEGEND_PRESET 185
#define IDS_MAP_LEGEND_CHAT 186
#define IDS_MAP_LEGEND_TWICE 187
#define IDS_MAP_CURRENT 188
#define IDS_MAP_MOUSE 189

// Main settings dialog (134).
#define IDC_ENABLE_CHECK 1007
#define IDC_SWITCH_PAGE 1049
#define IDC_LINK_RESTORE 1050
#define IDC_LINK_RECOMMEND 1052
#define IDC_SCHEME_COMBO 1057

// Basic page (129): hero skill key boxes, in slot order 0-5.
#define IDC_HERO_SKILL_1 1017
#define IDC_HERO_SKILL_2 1019
#define IDC_HERO_SKILL_3 1021
#define IDC_HERO_SKILL_4 1023
#define IDC_HERO_SKILL_5 1026
#define IDC_HERO_SKILL_6 1029
// Inventory key boxes, named by their keypad key.
#define IDC_ITEM_NUM7 1041
#define IDC_ITEM_NUM8 1043
#define IDC_ITEM_NUM4 1044
#define IDC_ITEM_NUM5 1045
#define IDC_ITEM_NUM1 1046
#define IDC_ITEM_NUM2 1047
// Free remaps 0-4: the game's key (source) and the key it becomes (destination).
#define IDC_REMAP_SRC_1 1001
#define IDC_REMAP_DEST_1 1004
#define IDC_REMAP_SRC_2 1008
#define IDC_REMAP_DEST_2 1010
#define IDC_REMAP_SRC_3 1002
#define IDC_REMAP_DEST_3 1005
#define IDC_REMAP_SRC_4 1014
#define IDC_REMAP_DEST_4 1012
#define IDC_REMAP_SRC_5 1003
#define IDC_REMAP_DEST_5 1006
// The combination remap: key B together with key C becomes key D.
#define IDC_COMBO_KEY_B 1016
#define IDC_COMBO_KEY_C 1018
#define IDC_COMBO_KEY_D 1020
// Mouse keys.
#define IDC_MOUSE_WHEEL_UP 1051
#define IDC_MOUSE_MIDDLE 1053
#define IDC_MOUSE_WHEEL_DOWN 1055
// Option check boxes.
#define IDC_DISABLE_LWIN 1009
#define IDC_LOCK_MOUSE 1011
#define IDC_SHOW_FBLOOD 1013
#define IDC_SHOW_EBLOOD 1015
#define IDC_VIEW_NO_DRAG 1031
#define IDC_START_JSQ 1032

// Advanced page (130).
#define IDC_CHAT_KEYS_DIGIT 1034
#define IDC_CHAT_KEYS_FN 1036
#define IDC_CHAT_LIST 1038
#define IDC_NUM_COMBO_0 1028
#define IDC_NUM_COMBO_1 1030
#define IDC_NUM_COMBO_2 1032
#define IDC_TOGGLE_ENABLE 1027
#define IDC_TOGGLE_LOCK_MOUSE 1040
#define IDC_TOGGLE_QUICK_CHAT 1042
#define IDC_TOGGLE_FBLOOD 1022
#define IDC_TOGGLE_EBLOOD 1024

#endif  // KEYFORGE_RESOURCE_H
