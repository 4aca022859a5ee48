// Doubly linked lists of records that carry their own `prev` and `next`. A list hangs off a sentinel
// record and ends in null.
#pragma once

template <class Record>
void linkAfter(Record* sentinel, Record* record) {
  record->prev = sentinel;
  record->next = sentinel->next;
  if (record->next) record->next->prev = record;
  sentinel->next = record;
}

template <class Record>
void unlinkRecord(Record* record) {
  record->prev->next = record->next;
  if (record->next) record->next->prev = record->prev;
}

// The first record after `start` that `matches`, or null.
template <class Record, class Predicate>
Record* findAfter(Record* start, Predicate matches) {
  Record* record = start->next;
  while (record && !matches(record)) record = record->next;
  return record;
}
