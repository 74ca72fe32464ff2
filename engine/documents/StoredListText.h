#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/StoredForm.h"

namespace engine {

/// The stored text of a record whose one field is a list of records (a save's mission list),
/// kept so that writing it again costs what changed: Text(owner) is always
/// StoredForm<Owner>::Write(owner).dump(), byte for byte. An item's text is reused only while the
/// item equals the copy it was written from, so T's == must compare every stored member (a
/// defaulted one does). A call compares the items with those copies; only the stretch between the
/// first and the last that differ is written again, and there an item removed, inserted or moved
/// by one place keeps its text. The text is patched in place: one change moves the bytes after it.
template <class Owner, class T>
    requires std::equality_comparable<T>
class StoredListText {
    // The text around the list is taken from an empty owner: nothing else may vary.
    static_assert(sizeof(Owner) == sizeof(std::vector<T>), "the list must be the owner's only member");

public:
    explicit StoredListText(std::vector<T> Owner::*list) : list_(list) {}

    /// The owner's stored text, valid until the next call. Throws std::logic_error when Owner is
    /// not a registered record stored as {"list":[...]}, and what writing an item throws (the
    /// text and the copies then stay as they were).
    const std::string& Text(const Owner& owner);

    /// How many items the last Text call wrote afresh; the others were reused.
    std::size_t Written() const { return written_; }

private:
    void MakeFrame();
    /// Replaces the items between the first `head` and the last `tail` ones, which are unchanged.
    void Rewrite(const std::vector<T>& items, std::size_t head, std::size_t tail);
    std::string Write(const T& item) {
        ++written_;
        return StoredForm<T>::Write(item).dump();
    }
    /// Puts `with` in place of `count` elements of `into` from `at`, moving the rest once.
    template <class V>
    static void Splice(std::vector<V>& into, std::size_t at, std::size_t count, std::vector<V>& with);

    std::vector<T> Owner::*list_;
    bool framed_ = false;
    std::string before_;  ///< the owner's text up to the first item
    std::string after_;   ///< and after the last
    std::vector<T> values_;            ///< the items as they were when their text was written
    std::vector<std::size_t> sizes_;   ///< the length of each one's text; the texts are in text_
    std::string text_;                 ///< before_, the item texts separated by commas, after_
    std::string scratch_;              ///< the text of a rewritten stretch, kept for its capacity
    std::vector<T> stretchValues_;
    std::vector<std::size_t> stretchSizes_;
    std::size_t written_ = 0;
};

template <class Owner, class T>
    requires std::equality_comparable<T>
void StoredListText<Owner, T>::MakeFrame() {
    // Made at first use rather than construction: registrations may not have run yet then.
    const std::string empty = StoredForm<Owner>::Write(Owner{}).dump();
    constexpr std::string_view kEmptyList = "[]}";
    if (empty.size() < kEmptyList.size() + 1 || empty.front() != '{' || !empty.ends_with(kEmptyList))
        throw std::logic_error("no stored list text: the record is stored as " + empty);
    before_ = empty.substr(0, empty.size() - 2);
    after_ = "]}";
    text_ = empty;
    framed_ = true;
}

template <class Owner, class T>
    requires std::equality_comparable<T>
const std::string& StoredListText<Owner, T>::Text(const Owner& owner) {
    if (!framed_) MakeFrame();
    const std::vector<T>& items = owner.*list_;
    written_ = 0;
    const std::size_t common = std::min(items.size(), values_.size());
    std::size_t head = 0;
    while (head < common && items[head] == values_[head]) ++head;
    if (head == items.size() && head == values_.size()) return text_;
    std::size_t tail = 0;
    while (tail < common - head && items[items.size() - 1 - tail] == values_[values_.size() - 1 - tail]) ++tail;
    Rewrite(items, head, tail);
    return text_;
}

template <class Owner, class T>
    requires std::equality_comparable<T>
void StoredListText<Owner, T>::Rewrite(const std::vector<T>& items, std::size_t head, std::size_t tail) {
    const std::size_t oldEnd = values_.size() - tail;
    const std::size_t newEnd = items.size() - tail;
    std::size_t at = before_.size();  // where the text of cached item `old` starts
    for (std::size_t k = 0; k < head; ++k) at += sizes_[k] + 1;
    // The bytes replaced: from the end of the last unchanged item before to the first one after.
    const std::size_t from = head > 0 ? at - 1 : at;

    scratch_.clear();
    stretchValues_.clear();
    stretchSizes_.clear();
    bool first = head == 0;  // no item before: the next one needs no comma
    auto emit = [&](std::string_view text) {
        if (!first) scratch_ += ',';
        scratch_ += text;
        first = false;
    };
    // Reused neighbours are copied as one run, commas between them included.
    std::size_t runFrom = 0;
    std::size_t runTo = 0;
    bool inRun = false;
    auto flush = [&] {
        if (inRun) emit(std::string_view(text_).substr(runFrom, runTo - runFrom));
        inRun = false;
    };
    std::size_t old = head;
    auto advance = [&] { at += sizes_[old++] + 1; };
    auto reuse = [&] {
        stretchValues_.push_back(values_[old]);
        stretchSizes_.push_back(sizes_[old]);
        if (!inRun || at != runTo + 1) {
            flush();
            runFrom = at;
            inRun = true;
        }
        runTo = at + sizes_[old];
        advance();
    };
    auto write = [&](const T& item) {
        flush();
        std::string text = Write(item);
        stretchValues_.push_back(item);
        stretchSizes_.push_back(text.size());
        emit(text);
    };
    for (std::size_t i = head; i < newEnd; ++i) {
        const T& item = items[i];
        if (old < oldEnd && !(values_[old] == item)) {
            if (old + 1 < oldEnd && values_[old + 1] == item) {
                advance();  // the cached item was removed
            } else if (i + 1 < newEnd && items[i + 1] == values_[old]) {
                write(item);  // this one was inserted before it
                continue;
            }
        }
        if (old < oldEnd && values_[old] == item) {
            reuse();
        } else {
            write(item);
            if (old < oldEnd) advance();
        }
    }
    flush();
    while (old < oldEnd) advance();
    if (tail > 0 && !first) scratch_ += ',';
    const std::size_t to = tail > 0 ? at : text_.size() - after_.size();

    // Nothing is changed before every item has been written: a throwing one leaves all as it was.
    text_.replace(from, to - from, scratch_);
    Splice(values_, head, oldEnd - head, stretchValues_);
    Splice(sizes_, head, oldEnd - head, stretchSizes_);
}

template <class Owner, class T>
    requires std::equality_comparable<T>
template <class V>
void StoredListText<Owner, T>::Splice(std::vector<V>& into, std::size_t at, std::size_t count, std::vector<V>& with) {
    const auto start = into.begin() + static_cast<std::ptrdiff_t>(at);
    const std::size_t common = std::min(count, with.size());
    std::move(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common), start);
    const auto rest = start + static_cast<std::ptrdiff_t>(common);
    if (count > common) {
        into.erase(rest, start + static_cast<std::ptrdiff_t>(count));
    } else {
        into.insert(rest, std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(common)),
                    std::make_move_iterator(with.end()));
    }
}

}  // namespace engine
