#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/StoredForm.h"

namespace engine {

/// The stored text of a record whose one field is a list of records (a save's mission list),
/// kept item by item so that writing it again costs what changed: Text(owner) is always
/// StoredForm<Owner>::Write(owner).dump(), byte for byte. An item's text is reused only while the
/// item equals the copy it was written from, so T's == must compare every stored member (a
/// defaulted one does). A call compares every item, writes the ones that differ and joins the
/// texts; one item removed or inserted shifts the rest without writing them again.
template <class Owner, class T>
    requires std::equality_comparable<T>
class StoredListText {
    // The text around the list is taken from an empty owner: nothing else may vary.
    static_assert(sizeof(Owner) == sizeof(std::vector<T>), "the list must be the owner's only member");

public:
    explicit StoredListText(std::vector<T> Owner::*list) : list_(list) {}

    /// The owner's stored text, valid until the next call. Throws std::logic_error when Owner is
    /// not a registered record stored as {"list":[...]}.
    const std::string& Text(const Owner& owner);

    /// How many items the last Text call wrote afresh; the others were reused.
    std::size_t Written() const { return written_; }

private:
    void MakeFrame();
    /// Fills the next values and texts from `items`, reusing the texts of unchanged items.
    void Merge(const std::vector<T>& items);
    void Keep(const T& item, std::string text) {
        nextValues_.push_back(item);
        nextPieces_.push_back(std::move(text));
    }
    std::string Write(const T& item) {
        ++written_;
        return StoredForm<T>::Write(item).dump();
    }
    void Join();

    std::vector<T> Owner::*list_;
    bool framed_ = false;
    std::string before_;  ///< the owner's text up to the first item
    std::string after_;   ///< and after the last
    std::vector<T> values_;            ///< the items as they were when their text was written
    std::vector<std::string> pieces_;  ///< the text of each
    std::vector<T> nextValues_;        ///< scratch, kept for its capacity
    std::vector<std::string> nextPieces_;
    std::string text_;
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
    const std::size_t kept = values_.size();
    try {
        Merge(items);
    } catch (...) {
        // Some texts were moved out already: forget them all rather than reuse an empty one.
        values_.clear();
        pieces_.clear();
        text_ = before_ + after_;
        throw;
    }
    std::swap(values_, nextValues_);
    std::swap(pieces_, nextPieces_);
    nextValues_.clear();
    nextPieces_.clear();  // the stale and moved-from texts
    // Nothing written and as many items as before: every text was reused in its place.
    if (written_ > 0 || items.size() != kept) Join();
    return text_;
}

template <class Owner, class T>
    requires std::equality_comparable<T>
void StoredListText<Owner, T>::Merge(const std::vector<T>& items) {
    const std::size_t kept = values_.size();
    written_ = 0;
    nextValues_.clear();
    nextPieces_.clear();
    nextValues_.reserve(items.size());
    nextPieces_.reserve(items.size());
    std::size_t old = 0;  // the cached item that items[i] is compared with
    for (std::size_t i = 0; i < items.size(); ++i) {
        const T& item = items[i];
        if (old < kept && !(values_[old] == item)) {
            if (old + 1 < kept && values_[old + 1] == item) {
                ++old;  // the cached item at old was removed
            } else if (i + 1 < items.size() && items[i + 1] == values_[old]) {
                Keep(item, Write(item));  // item was inserted before values_[old]
                continue;
            }
        }
        if (old < kept && values_[old] == item) {
            Keep(item, std::move(pieces_[old]));
        } else {
            Keep(item, Write(item));
        }
        ++old;
    }
}

template <class Owner, class T>
    requires std::equality_comparable<T>
void StoredListText<Owner, T>::Join() {
    std::size_t size = before_.size() + after_.size() + (pieces_.empty() ? 0 : pieces_.size() - 1);
    for (const auto& piece : pieces_) size += piece.size();
    // clear() keeps the capacity: a list this size would otherwise be a fresh allocation per call.
    text_.clear();
    text_.reserve(size);
    text_ += before_;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (i > 0) text_ += ',';
        text_ += pieces_[i];
    }
    text_ += after_;
}

}  // namespace engine
