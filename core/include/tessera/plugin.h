/* plugin.h -- the binary interface between Tessera, CORE.DLL and plug-ins.
 *
 * Everything here is a packed C record in a fixed field order with fixed-width integers.
 * Pointers have the native width; on a 32-bit build every record has the size noted
 * beside it, which the static assertions at the end check. Texts are null-terminated;
 * a null pointer is the empty text. Lists are TsList objects owned by CORE.DLL.
 */
#ifndef TESSERA_PLUGIN_H
#define TESSERA_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define TS_CALL __stdcall
#define TS_EXPORT __declspec(dllexport)
#else
#define TS_CALL
#define TS_EXPORT __attribute__((visibility("default")))
#endif

/* The host version that libraries must accept (lowest <= TS_HOST_VERSION <= highest). */
#define TS_HOST_VERSION 41425

/* Library information record (16 bytes on a 32-bit build), filled by a library's `id`.
 * Unlike the other records it has natural alignment: two bytes of padding follow
 * highest_host, which is how the four fields make 16 bytes. */
typedef struct TsLibraryInfo {
  char* name;
  uint16_t setup_size; /* CORE.DLL: the size of TsSetup; not read by the programs */
  uint16_t lowest_host;
  uint16_t highest_host;
  char* notice;
} TsLibraryInfo;

#pragma pack(push, 1)

/* An ordered list: `count` items, item i at items[i]. Sorted lists keep the first of two
 * equal keys. Plug-ins only read lists; CORE.DLL and the programs change them. Subscriptions
 * (and the items programs add) are malloc'd one by one; the configuration lines, fileecho
 * and description records CORE.DLL made may lie in its bulk blocks, which disposeconfig
 * releases whole, and are never freed by anyone else. */
typedef struct TsList {
  int32_t count;
  int32_t capacity;
  void** items;
} TsList;

/* A length-prefixed string of at most 255 characters: length byte, then characters. */
typedef uint8_t TsString255[256];

/* Address object (heap record). */
typedef struct TsAddress {
  uint16_t zone, net, node, point;
  char* domain;
  uint8_t flag; /* 1 when parsed; in a subscription 0 means paused */
} TsAddress;

/* Stored address, 26 bytes: domain is string[16]. */
typedef struct TsStoredAddress {
  uint16_t zone, net, node, point;
  uint8_t domain[17];
  uint8_t flag;
} TsStoredAddress;

/* Short address, 8 bytes. */
typedef struct TsShortAddress {
  uint16_t zone, net, node, point;
} TsShortAddress;

/* Link flags (switches A..C, levels L, S, W, forward quota O). */
typedef struct TsLinkFlags {
  uint8_t a;
  int32_t level;         /* L */
  int32_t send_level;    /* S */
  int32_t receive_level; /* W */
  uint8_t p;
  uint16_t forward_quota; /* O */
  uint8_t n;
  uint8_t v;
  uint8_t i, y;
  uint8_t r;
  uint8_t k, h, c;
  char default_group; /* only in the default link flags */
} TsLinkFlags;

/* Link record: one NODE definition. */
typedef struct TsLink {
  TsAddress* address;
  char* name;     /* case kept; "SysOp" when not given */
  char* password; /* upper case */
  TsLinkFlags flags;
  char* groups;   /* upper case */
  char route_flavour; /* 0 when not given */
} TsLink;

/* Fileecho flags. */
typedef struct TsFileechoFlags {
  int32_t send_security;    /* -S */
  int32_t receive_security; /* -R */
  uint8_t passthrough;      /* -0 */
  uint8_t invisible;        /* -V */
  TsAddress* hatch_address; /* -P */
} TsFileechoFlags;

/* Subscription: one linked system of a fileecho. */
typedef struct TsSubscription {
  TsAddress* address; /* flag 0: paused ("-" in LINKS) */
  char mode;          /* '-' not linked, '*' send-only, '+' receive-only, '&' full */
} TsSubscription;

/* Fileecho record: one FECHOAREA block. */
typedef struct TsFileecho {
  char* name; /* upper case, at most 36 characters */
  char* path; /* upper case, no trailing separator */
  TsFileechoFlags flags;
  char* description; /* case kept, at most 60 characters */
  char* group;       /* upper case, at most 26 characters */
  TsList* subscriptions; /* of TsSubscription*, or null */
} TsFileecho;

/* New-area group record: NEWAREAGROUP. */
typedef struct TsNewAreaGroup {
  TsAddress* uplink;
  char group;
  char* base_path;
  TsList* links; /* of TsAddress* */
  TsFileechoFlags* flags; /* null when the line gives none */
} TsNewAreaGroup;

/* Uplink options. */
typedef struct TsUplinkOptions {
  uint8_t plus;  /* -+ */
  uint8_t star;  /* -* */
  uint8_t a;     /* -A */
  uint8_t c;     /* -C */
  int32_t min_level; /* -L */
  TsStoredAddress from; /* -P; zone 0 when not given */
  uint8_t n;     /* -N */
} TsUplinkOptions;

/* Uplink record: UPLINK. */
typedef struct TsUplink {
  TsStoredAddress address;
  TsUplinkOptions options;
  char* robot_type; /* upper case, "ALLFIX" */
  TsList* areas;    /* sorted TsDescription* by name */
} TsUplink;

/* Announce definition: ANNOUNCE. */
typedef struct TsAnnounce {
  uint8_t base_format; /* 0 T, 1 F, 2 S, 3 J, 4 H, 5 U */
  char* base_path;
  TsAddress* from;
  char* groups; /* "*" when not given */
  char* reserved; /* always null */
  TsAddress* destination; /* null for an echo base */
} TsAnnounce;

/* Description entry: a fileecho name and its description. */
typedef struct TsDescription {
  char* name;        /* upper case */
  char* description; /* case kept, null when empty */
} TsDescription;

/* Forward entry: one FORWARD.DAT line. */
typedef struct TsForward {
  char* first;
  char* second;
  TsStoredAddress address;
  char* fourth;
} TsForward;

/* Hatch entry: one HATCH.DAT line (second, first, third, fourth, fifth word). */
typedef struct TsHatch {
  char* fileecho;
  char* first;
  char* file;
  char* crc;
  char* tic; /* null when missing */
} TsHatch;

/* Archiver record: one COMPRESS.CFG block. */
typedef struct TsArchiver {
  char* name;
  TsString255 signature; /* length byte = number of signature bytes */
  int32_t offset;
  char* add;
  char* comment;
  char* extract;
} TsArchiver;

/* Configuration line: one non-empty line of TESSERA.CFG or an include file. */
typedef struct TsConfigLine {
  char* text; /* as read, case kept */
  char* file; /* full path of the file it came from */
} TsConfigLine;

/* The setup record: 442 bytes on a 32-bit build. */
typedef struct TsSetup {
  char* inbound;            /*  1 */
  char* netmail;            /*  2 scan */
  char* netmail_reply;      /*  3 */
  char* outbound;           /*  4 */
  char* outtics;            /*  5 */
  char* bad_dir;            /*  6 */
  char* dupe_dir;           /*  7 */
  char* work_dir;           /*  8 TEMP + "/DELME.CIX" */
  char* log_dir;            /*  9 */
  char* fileecho_dir;       /* 10 */
  char* home;               /* 11 */
  char* announce_dir;       /* 12 */
  char* plugins_dir;        /* 13 PLUGINSDIR + "/WIN32" */
  char* template_dir;       /* 14 */
  char* bad_log;            /* 15 */
  char* new_fileecho_log;   /* 16 */
  TsList* addresses;        /* 17 TsAddress*, item 0 is the main address */
  TsList* uplinks;          /* 18 TsUplink* */
  TsList* add_file;         /* 19 char* */
  TsList* file_desc;        /* 20 char* */
  TsList* files_bbs;        /* 21 char* */
  TsList* robot_names;      /* 22 char* */
  TsList* descriptions;     /* 23 sorted TsDescription* */
  TsList* announces;        /* 24 TsAnnounce* */
  TsList* new_area_groups;  /* 25 TsNewAreaGroup* */
  TsList* links;            /* 26 TsLink* */
  TsList* fileechos;        /* 27 TsFileecho* */
  TsList* archivers;        /* 28 TsArchiver* */
  TsList* hatches;          /* 29 TsHatch* */
  TsList* forwards;         /* 30 sorted TsForward* */
  char* mailer_mode;        /* 31 lower case; null: receive-only */
  char* comment_file;       /* 32 COMMENT_ADD */
  char* announce_sort;      /* 33 */
  char* format_files_bbs;   /* 34 */
  TsString255 log_chars;    /* 35 */
  uint8_t backup;           /* 36 */
  uint8_t sure_swap;        /* 37 */
  uint8_t rename;           /* 38 */
  uint8_t force_desc;       /* 39 */
  uint8_t no_dupe_files_bbs;/* 40 */
  uint8_t override_;        /* 41 */
  uint8_t reserved;         /* 42 */
  uint8_t long_names;       /* 43 */
  int32_t max_wait_file;    /* 44 */
  int32_t max_free_outbound;/* 45 */
  int32_t max_free_fileecho;/* 46 */
  int32_t max_free_work;    /* 47 */
  int32_t dupe_limit;       /* 48 */
  int16_t cut_messages;     /* 49 */
  int16_t main_zone;        /* 50 */
  uint8_t ignores;          /* 51 */
  uint8_t start_files_bbs;  /* 52 */
  uint8_t dupe_check;       /* 53 */
  int16_t ldesc_margin;     /* 54 */
  char* default_node_flags; /* 55 */
  char* command_string;     /* 56 owned by the program */
  char default_route_flavour; /* 57 */
  void* core_handle;        /* 58 owned by the program */
} TsSetup;

/* Link copy (338 bytes): the fixed form of a link record. */
typedef struct TsLinkCopy {
  uint16_t zone, net, node, point;
  uint8_t name[37];     /* string[36] */
  uint8_t password[9];  /* string[8] */
  TsString255 flags;    /* rendering of the link flags */
  uint8_t groups[27];   /* string[26] */
  char route_flavour;
} TsLinkCopy;

/* Mailer request record (377 bytes), zeroed before each use. */
typedef struct TsMailerRequest {
  char* home;          /*   0 */
  char* outbound;      /*   4 purge call: the directory to search */
  char* outtics;       /*   8 */
  char* netmail;       /*  12 */
  char* netmail_reply; /*  16 */
  TsAddress* from;     /*  20 */
  uint16_t main_zone;  /*  24 */
  char* temp;          /*  26 */
  TsLinkCopy link;     /*  30 */
  char action;         /* 368 'N' distributed file, 'K' its TIC */
  char* file;          /* 369 */
  void* reserved;      /* 373 */
} TsMailerRequest;

/* Message handle (43 bytes) for the message-base functions. */
typedef struct TsMessage {
  char* directory;     /*  0 */
  uint8_t base_type[3];/*  4 string[2]: "NF", "EJ", ... */
  int32_t number;      /*  7 */
  char* from_name;     /* 11 */
  char* from_address;  /* 15 */
  char* to_address;    /* 19 */
  char* to_name;       /* 23 */
  char* subject;       /* 27 */
  char* attributes;    /* 31 blank-separated words: "PVT LOC", "K/S", ... */
  uint8_t notice;      /* 35 */
  uint8_t notice2;     /* 36 */
  int16_t main_zone;   /* 37 */
  TsList* body;        /* 39 char* lines, or null */
} TsMessage;

/* Path entry: one PATH line of a TIC, kept in parts so that it can be written back
 * (42 bytes on a 32-bit build). Texts are null when the line has no such part. */
typedef struct TsPathEntry {
  TsStoredAddress address; /* the second word; all zero when it is not an address */
  char* time;              /* the third word: the sender's time value */
  char* date;              /* words 4 to 8 joined by single blanks */
  char* utc;               /* the ninth word when it contains "UTC" */
  char* rest;              /* otherwise the ninth word and the rest of the line */
} TsPathEntry;

/* Toss status record (419 bytes), the first argument of the toss hooks. */
typedef struct TsTossStatus {
  char* tic_name;        /*   0 */
  int32_t total_size;    /*   4 */
  uint8_t zero8[8];      /*   8 */
  int32_t tics_found;    /*  16 */
  uint8_t zero20[20];    /*  20 */
  char* area;            /*  40 */
  char* area_description;/*  44 */
  TsAddress* origin;     /*  48 */
  TsAddress* from;       /*  52 */
  char* file;            /*  56 */
  int32_t size;          /*  60 */
  char* description;     /*  64 */
  TsList* long_description; /* 68 char* */
  TsAddress* destination;/*  72 */
  TsList* path;          /*  76 TsPathEntry* */
  TsList* seen_by;       /*  80 TsAddress* */
  char* replaces;        /*  84 */
  TsString255 crc;       /*  88 */
  char* password;        /* 344 */
  char* created;         /* 348 */
  char* reason;          /* 352 */
  uint8_t zero4[4];      /* 356 */
  int32_t stored, duplicates, transit, passthrough, bad, carbon, exports; /* 360 */
  uint16_t start_time[3];       /* 388 h, m, s */
  uint8_t zero6a[6];            /* 394 */
  uint16_t archiver_end[3];     /* 400 */
  uint16_t archiver_start[3];   /* 406 */
  uint8_t zero6b[6];            /* 412 */
  uint8_t checked;              /* 418 */
} TsTossStatus;

#pragma pack(pop)

/* Service entry that the programs hand to libraries through `vinit`. */
typedef int32_t(TS_CALL* TsService)(const char* text1, const char* text2, int32_t number1,
                                     int32_t number2, int32_t code);

enum TsServiceCode {
  TS_SERVICE_WRITE = 1,        /* write text2 to the console, no line end */
  TS_SERVICE_END_LINE = 2,
  TS_SERVICE_CLEAR_SCREEN = 3,
  TS_SERVICE_CLEAR_EOL = 4,
  TS_SERVICE_GET_ATTRIBUTE = 5,
  TS_SERVICE_SET_ATTRIBUTE = 6, /* number1 */
  TS_SERVICE_KEY_WAITING = 7,
  TS_SERVICE_READ_KEY = 8,
  TS_SERVICE_CURSOR_COLUMN = 9,
  TS_SERVICE_CURSOR_ROW = 10,
  TS_SERVICE_MOVE_CURSOR = 11,  /* number1 column, number2 row */
  TS_SERVICE_DELETE_LINE = 12,
  TS_SERVICE_INSERT_LINE = 13,
  TS_SERVICE_WAIT_ENTER = 14,
  TS_SERVICE_WAIT_KEY = 15,
  TS_SERVICE_LOG = 20,          /* text2: mark character, then the text */
  TS_SERVICE_CLOSE_LOG = 21,
  TS_SERVICE_COPY = 30          /* text1 destination, text2 source, number1 move, number2 overwrite */
};

/* Entry points of a library. */
typedef TsLibraryInfo*(TS_CALL* TsIdFunction)(TsLibraryInfo* info); /* returns info */
typedef void(TS_CALL* TsVinitFunction)(TsService service);
typedef void(TS_CALL* TsHookFunction)(TsSetup* setup, TsList* lines);
typedef void(TS_CALL* TsTossHookFunction)(TsTossStatus* status, TsSetup* setup, TsList* lines);

/* CORE.DLL exports. */
/* 1 when TESSERA.CFG was read, 0 when it could not be opened. */
typedef uint8_t(TS_CALL* TsReadConfigFunction)(TsSetup* setup, TsList** lines);
typedef void(TS_CALL* TsParseConfigFunction)(TsSetup* setup, TsList* lines);
typedef void(TS_CALL* TsDisposeConfigFunction)(TsSetup* setup);

/* Mailer functions, named mode + "_getdirectory", "_addtoqueue", "_purge". */
typedef char*(TS_CALL* TsGetDirectoryFunction)(TsMailerRequest* request);
typedef void(TS_CALL* TsAddToQueueFunction)(TsMailerRequest* request);
typedef uint8_t(TS_CALL* TsPurgeFunction)(TsMailerRequest* request);

/* Message-base functions. */
typedef int32_t(TS_CALL* TsReadHeaderFunction)(TsMessage* message);   /* 4 gap, 5 end */
typedef int32_t(TS_CALL* TsReadMessageFunction)(TsMessage* message);  /* 5 end */
typedef void(TS_CALL* TsKillMessageFunction)(TsMessage* message);
typedef int32_t(TS_CALL* TsPostMessageFunction)(TsMessage* message);  /* 0 ok */
typedef void(TS_CALL* TsDisposeMessageFunction)(TsMessage* message);

#ifdef __cplusplus
} /* extern "C" */
#endif

#if defined(__cplusplus)
#define TS_STATIC_ASSERT static_assert
#else
#define TS_STATIC_ASSERT _Static_assert
#endif

TS_STATIC_ASSERT(sizeof(TsStoredAddress) == 26, "stored address is 26 bytes");
TS_STATIC_ASSERT(sizeof(TsShortAddress) == 8, "short address is 8 bytes");
TS_STATIC_ASSERT(sizeof(TsLinkCopy) == 338, "link copy is 338 bytes");
#if UINTPTR_MAX == 0xFFFFFFFFu
TS_STATIC_ASSERT(sizeof(TsLibraryInfo) == 16, "library information record is 16 bytes");
TS_STATIC_ASSERT(offsetof(TsLibraryInfo, notice) == 12, "notice at 12");
TS_STATIC_ASSERT(sizeof(TsSetup) == 442, "setup record is 442 bytes");
TS_STATIC_ASSERT(sizeof(TsMailerRequest) == 377, "mailer request record is 377 bytes");
TS_STATIC_ASSERT(sizeof(TsMessage) == 43, "message handle is 43 bytes");
TS_STATIC_ASSERT(sizeof(TsTossStatus) == 419, "toss status record is 419 bytes");
TS_STATIC_ASSERT(sizeof(TsPathEntry) == 42, "path entry is 42 bytes");
TS_STATIC_ASSERT(offsetof(TsMailerRequest, action) == 368, "action letter at 368");
TS_STATIC_ASSERT(offsetof(TsMessage, body) == 39, "body at 39");
TS_STATIC_ASSERT(offsetof(TsTossStatus, password) == 344, "password at 344");
#endif

#endif /* TESSERA_PLUGIN_H */
