// toss_status.cc -- the toss counters and the 419-byte status record of the four toss hooks.
#include "toss/toss_status.h"

#include <cstdlib>
#include <cstring>

#include "support/address.h"
#include "support/list.h"

namespace tessera::toss {
namespace {

// The caller owns the result and gives it back with std::free.
char* Copy(std::string_view text) {
  return support::CopyText(text.data(), static_cast<int64_t>(text.size()));
}

// A fresh address object; zone 0 stands for an absent one.
TsAddress* FreshAddress(const TsAddress* address) {
  // Either way the result is a new object that ReleaseCopies disposes of, so a hook can read the
  // zone without testing for null.
  return address != nullptr ? support::CopyAddress(*address)
                            : support::NewAddress(TsStoredAddress{});
}

// Hours, minutes and seconds into a field of the packed record, byte by byte (the
// field need not be aligned).
void PutTime(void* field, const std::array<uint16_t, 3>& time) {
  std::memcpy(field, time.data(), sizeof(uint16_t) * time.size());
}

std::array<uint16_t, 3> TimeNow() {
  const platform::LocalTime now = platform::Now();
  return {static_cast<uint16_t>(now.hour), static_cast<uint16_t>(now.minute),
          static_cast<uint16_t>(now.second)};
}

}  // namespace

TossStatus::~TossStatus() { ReleaseCopies(); }

void TossStatus::ReleaseCopies() {
  // The pointers are taken out by value, as the fields of a packed record cannot be bound by
  // reference. Freeing a null text does nothing, so this also works on a record that was never
  // filled.
  for (char* text :
       {record_.tic_name, record_.area, record_.area_description, record_.file, record_.description,
        record_.replaces, record_.password, record_.created, record_.reason}) {
    std::free(text);
  }
  for (TsAddress* address : {record_.origin, record_.from, record_.destination}) {
    support::DisposeAddress(address);
  }
  // Without these nulls the next Update or the destructor would free the same copies again.
  record_.tic_name = record_.area = record_.area_description = record_.file = nullptr;
  record_.description = record_.replaces = record_.password = record_.created = nullptr;
  record_.reason = nullptr;
  record_.origin = record_.from = record_.destination = nullptr;
}

void TossStatus::PutCounters(TsTossStatus* record) const {
  record->stored = counters_.stored;
  record->duplicates = counters_.duplicates;
  record->transit = counters_.transit;
  record->passthrough = counters_.passthrough;
  record->bad = counters_.bad;
  record->carbon = counters_.carbon;
  record->exports = counters_.exports;
}

void TossStatus::BeforeToss(int32_t total_size, const platform::LocalTime& start) {
  // `found` comes from the pre-scan and is shown below, so it is kept. `stored` is kept too, yet
  // the hook sees 0 for it, because the counters are not put into the cleared record here.
  counters_.bad = counters_.passthrough = counters_.duplicates = 0;
  counters_.carbon = counters_.transit = counters_.exports = 0;
  // This must come before the record is cleared, or the pointers to its copies would be lost.
  ReleaseCopies();
  record_ = TsTossStatus{};
  record_.total_size = total_size;
  record_.tics_found = counters_.found;
  PutTime(&record_.start_time,
          {static_cast<uint16_t>(start.hour), static_cast<uint16_t>(start.minute),
           static_cast<uint16_t>(start.second)});
  PutTime(&record_.archiver_end, archiver_start_);
  PutTime(&record_.archiver_start, archiver_start_);
  host_.CallTossHook("toss_beforetoss", &record_);
}

void TossStatus::Update(const TicRecord& tic, std::string_view reason, Checked checked) {
  // The old copies go first, so `reason` must not point into the record's own reason text.
  ReleaseCopies();
  record_.tic_name = Copy(tic_name_);
  record_.area = Copy(TextOf(tic.area));
  record_.area_description = Copy(TextOf(tic.area_description));
  record_.file = Copy(TextOf(tic.file));
  record_.size = tic.size;
  record_.description = Copy(TextOf(tic.description));
  record_.replaces = Copy(TextOf(tic.replaces));
  std::memcpy(record_.crc, tic.crc, sizeof record_.crc);
  record_.password = Copy(TextOf(tic.password));
  record_.created = Copy(TextOf(tic.created));
  record_.origin = FreshAddress(tic.origin);
  record_.from = FreshAddress(tic.from);
  record_.destination = FreshAddress(tic.destination);
  record_.tics_found = counters_.found;
  PutCounters(&record_);
  // Only the end time is due here, since Started has already put the start time into the record.
  PutTime(&record_.archiver_end, archiver_end_);
  record_.reason = Copy(reason);
  record_.checked = checked == Checked::kYes ? 1 : 0;
  host_.CallTossHook("toss_updatescreen", &record_);
}

void TossStatus::Started() {
  // The time is also kept outside the record because BeforeToss clears the record and then puts it
  // back from here.
  archiver_start_ = TimeNow();
  PutTime(&record_.archiver_start, archiver_start_);
}

void TossStatus::Ended() { archiver_end_ = TimeNow(); }

// The run's fields and the counters are taken from the shared record, not from counters_, so this
// hook sees them as of the last Update or BeforeToss. If `bad` went from 2 to 3 since then, it
// still gets 2.
void TossStatus::CallWithTic(const char* hook, const TicRecord& tic) {
  TsTossStatus call{};
  call.tic_name = Copy(tic_name_);
  constexpr std::size_t kRunFields = offsetof(TsTossStatus, total_size);
  // Copies the bytes from `total_size` up to, but not including, `area`. The ranges are bounded by
  // field offsets, so reordering the fields of TsTossStatus changes what is carried over.
  std::memcpy(reinterpret_cast<char*>(&call) + kRunFields,
              reinterpret_cast<const char*>(&record_) + kRunFields,
              offsetof(TsTossStatus, area) - kRunFields);
  ShareTicFields(tic, &call);
  constexpr std::size_t kCounters = offsetof(TsTossStatus, stored);
  std::memcpy(reinterpret_cast<char*>(&call) + kCounters,
              reinterpret_cast<const char*>(&record_) + kCounters,
              offsetof(TsTossStatus, start_time) - kCounters);
  host_.CallTossHook(hook, &call);
  // The name is the one text allocated for this call. The others belong to `tic` and must not be
  // freed here.
  std::free(call.tic_name);
}

}  // namespace tessera::toss
