// Users, privileges and the storage of the feature tables: the user profile
// record of the users list, the privilege word and the storage mode.
#pragma once
#include <cstdint>

// The privilege word of a user (UserProfile::privileges).
typedef uint32_t UserPrivilege;
constexpr UserPrivilege USERPRIV_ADMINISTRATOR = 0x1;
constexpr UserPrivilege USERPRIV_MODIFY_STANDARD = 0x2;
constexpr UserPrivilege USERPRIV_SUGGEST_FEATURES = 0x4;
constexpr UserPrivilege USERPRIV_CONFORM = 0x8;
constexpr UserPrivilege USERPRIV_REPORTING = 0x10;
constexpr UserPrivilege USERPRIV_LOCK_DISCIPLINES = 0x20;
constexpr UserPrivilege USERPRIV_LOCK_REPORT_DATABASE = 0x40;
constexpr UserPrivilege USERPRIV_PLACE_CERTIFY_MARKERS = 0x80;
constexpr UserPrivilege USERPRIV_DRAFTING = 0x100;
constexpr UserPrivilege USERPRIV_RETAIN_PASSWORD = 0x200;
constexpr UserPrivilege USERPRIV_CONFIGURE = 0x400;
constexpr UserPrivilege USERPRIV_CERTIFY = 0x800;
constexpr UserPrivilege USERPRIV_VIEW_STANDARD = 0x1000;
constexpr UserPrivilege USERPRIV_LOCK_FEATURE_TABLES = 0x2000;
constexpr UserPrivilege USERPRIV_AUTOSTART_DRAFTING = 0x4000;
constexpr UserPrivilege USERPRIV_ALLOW_OTHER_TABLES = 0x8000;
constexpr UserPrivilege USERPRIV_PLACE_SIGNATURE_MARKERS = 0x10000;
constexpr UserPrivilege USERPRIV_SIGN = 0x20000;
constexpr UserPrivilege USERPRIV_LOCKED_DISCIPLINE_NATIVE = 0x40000;
constexpr UserPrivilege USERPRIV_TRANSIENT_WATERMARK = 0x80000;
constexpr UserPrivilege USERPRIV_TRANSIENT_SIGNATURE = 0x100000;
constexpr UserPrivilege USERPRIV_SIGNATURE_MARKER_TRUE_SCALE = 0x200000;
constexpr UserPrivilege USERPRIV_SIGNATURE_CELL_TRUE_SCALE = 0x400000;
constexpr UserPrivilege USERPRIV_CERTIFY_MARKER_TRUE_SCALE = 0x800000;
constexpr UserPrivilege USERPRIV_WATERMARK_CELL_TRUE_SCALE = 0x1000000;
constexpr UserPrivilege USERPRIV_USER_MANAGER = 0x2000000;
constexpr UserPrivilege USERPRIV_BRAND = 0x4000000;
constexpr UserPrivilege USERPRIV_MODIFY_BRANDING = 0x8000000;
constexpr UserPrivilege USERPRIV_GROUP = 0x10000000;
constexpr UserPrivilege USERPRIV_LOCK_STANDARD = 0x20000000;
// The rights every user must hold at least one of.
constexpr UserPrivilege USERPRIV_TOOL_PRIVILEGES = 0x0E00111B;

// One user or group of the users list (narrow texts, active code page).
struct UserProfile
{
    char login[64];
    char fullName[128];
    uint64_t passwordLength;
    uint32_t passwordHash;
    uint32_t confirmHash;
    char lockedDisciplines[128];
    char lockedReportDatabase[128];
    char certifyMarkerCell[512];
    char certifyWatermarkCell[512];
    char signatureMarkerCell[512];
    char signatureCell[512];
    char lockedFeatureTables[512];
    char certifyCellLibrary[256];
    char signatureCellLibrary[256];
    char lockedStandards[256];
    UserPrivilege privileges;
    // The password's key check "pbkdf2-sha256$<iterations>$<salt>$<check>"
    // (usersPassword.h); empty when no password was typed since it was
    // introduced. Kept in memory and in the users file's last field only.
    char passwordCheck[128];
};

// Where feature tables, reports and messages are stored.
enum StorageMode : int32_t
{
    StorageMode_Database = 0,
    StorageMode_Native = 1,  // files in the discipline folder
};
