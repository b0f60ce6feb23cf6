// A component's authored fields, named once. A class lists them in
//   template <class V> static void Fields(V&& v) { Base::Fields(v); v("speed", &Car::speed); }
// (its base's list first, where the base has one): each entry is a name and a member pointer,
// so one visitor can read or write the field on any instance (a template copy, a network
// sync record, a debug view). CITYDRIVE_COPY_BY_FIELDS makes the copy templates are cloned
// with from that list: a copy takes the listed fields and starts every other one fresh.
#pragma once

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace engine {

template <class F>
void CopyField(F& to, const F& from) {
  if constexpr (std::is_array_v<F>) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
  } else {
    to = from;
  }
}

// Sets every field `T` lists on `to` to its value on `from`.
template <class T>
void CopyFields(T& to, const T& from) {
  T::Fields([&](const char*, auto member) { CopyField(to.*member, from.*member); });
}

}  // namespace engine

// Put in the public section, beside CITYDRIVE_COMPONENT, of a class that lists its fields.
#define CITYDRIVE_COPY_BY_FIELDS(Type, Base) \
  Type(const Type& other) : Base(other) {    \
    ::engine::CopyFields(*this, other);      \
  }
