// Command, dialog and control ids of lexbulk, shared by its resource script,
// its windows and its tests.
#pragma once

// Menu commands of the frame.
#define CM_BULK_END 189
#define CM_BULK_EXPORT 201
#define CM_BULK_IMPORT 202
#define CM_BULK_LOAD_WORDS 205
#define CM_BULK_ARCHIVE_LOAD 1207
#define CM_BULK_ARCHIVE_SAVE 1208
#define CM_BULK_CONFIGURATION 321
#define CM_BULK_FONT_SETUP 322
#define CM_BULK_INITIALISATION 1206
#define CM_BULK_SORT_SETUP 101
#define CM_BULK_HELP 224
#define CM_BULK_ABOUT 225

// Icon (the control-bar pictures are named in the generated
// lexbulk/toolbar_bitmaps.h).
#define IDI_LEXBULK 1

// Dialog templates. The shared settings dialogs of core/dialogs bring their
// own templates (settings_dialogs_ids.h): the utility's own keep out of their
// numbers.
#define IDD_BULK_ADD_WORD 2
#define IDD_BULK_PREVIEW 4
#define IDD_BULK_TEXT_JOB 14
#define IDD_BULK_ARCHIVE 15
#define IDD_BULK_LOAD_WORDS 18
#define IDD_BULK_INITIALISATION 131

// Controls shared by several dialogs.
#define IDC_BULK_SLOT_LIST 103
#define IDC_BULK_SELECT_ALL 104
#define IDC_BULK_DESELECT_ALL 105
#define IDC_BULK_BROWSE 102
#define IDC_BULK_PATH 1011
#define IDC_BULK_LIST_LABEL 999
#define IDC_BULK_PATH_LABEL 1001
#define IDC_BULK_COUNT_LABEL 1003
#define IDC_BULK_COUNT 1004
#define IDC_BULK_WORD_LABEL 1005
#define IDC_BULK_TRANSLATION_LABEL 1006
#define IDC_BULK_LAST_WORD 7501
#define IDC_BULK_LAST_TRANSLATION 7502
#define IDC_BULK_PROGRESS 7503
#define IDC_BULK_SAVE_PROGRESS 998

// Data-file initialisation (the list and buttons above, and these texts).
#define IDC_INIT_CREATES 1001
#define IDC_INIT_OVERWRITES 1002
#define IDC_INIT_ENTER_PATH 1003
#define IDC_INIT_FOLLOW_MANUAL 59
#define IDC_INIT_WARNING 200

// Import and export (template 14).
#define IDC_TEXT_SLOT 113
#define IDC_TEXT_TEMPLATE 101
#define IDC_TEXT_TEMPLATE_LABEL 1002
#define IDC_TEXT_CODE_GROUP 111
#define IDC_TEXT_CODE_1250 1021
#define IDC_TEXT_CODE_852 109
#define IDC_TEXT_CODE_KAMENICKY 110

// Import preview (template 4).
#define IDC_PREVIEW_WORD 1000
#define IDC_PREVIEW_PRONUNCIATION 1021
#define IDC_PREVIEW_TRANSLATION 1001
#define IDC_PREVIEW_WORD_LABEL 215
#define IDC_PREVIEW_PRONUNCIATION_LABEL 300
#define IDC_PREVIEW_TRANSLATION_LABEL 216
#define IDC_PREVIEW_QUESTION 1005
#define IDC_PREVIEW_NO_MORE 15000

// Load words (template 18).
#define IDC_LOAD_FILE_LABEL 1001
#define IDC_LOAD_PATH 101
#define IDC_LOAD_BROWSE 111
#define IDC_LOAD_CODE_GROUP 107
#define IDC_LOAD_TARGET_LABEL 1002
#define IDC_LOAD_SLOT 112
#define IDC_LOAD_COUNTERPART_LABEL 1003

// Add word (template 2).
#define IDC_ADD_ORIGINAL_NAME 3000
#define IDC_ADD_WORD 1011
#define IDC_ADD_PRONUNCIATION_LABEL 3005
#define IDC_ADD_PRONUNCIATION 101
#define IDC_ADD_TRANSLATION_NAME 3001
#define IDC_ADD_TRANSLATIONS 102
#define IDC_ADD_TAKE_OVER 103
#define IDC_ADD_REVERSE_ORIGINAL_NAME 3003
#define IDC_ADD_REVERSE_WORDS 104
#define IDC_ADD_REVERSE_PRONUNCIATION_LABEL 3006
#define IDC_ADD_REVERSE_PRONUNCIATIONS 107
#define IDC_ADD_REVERSE_TRANSLATION_NAME 3002
#define IDC_ADD_REVERSE_TRANSLATION 105
#define IDC_ADD_CLEAN_UP 106
#define IDC_ADD_SKIP 108
