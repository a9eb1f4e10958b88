// Tables from 16-bit handles to the layer's objects.
//
// A handle carries a slot index and a generation, so that the handle of an
// object that is gone is refused even when its slot has been reused since.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace win16 {

template <class T> class HandleTable {
  public:
    static constexpr unsigned index_bits = 10;
    static constexpr uint16_t index_mask = (1u << index_bits) - 1;
    static constexpr size_t capacity = index_mask; // slot 0 is never used

    // The new object's handle, or 0 when the table is full.
    uint16_t add(T value) {
        size_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() == capacity + 1)
                return 0;
            if (slots_.empty())
                slots_.emplace_back();
            index = slots_.size();
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return make_handle(index, slot.generation);
    }

    T* get(uint16_t handle) {
        Slot* slot = find(handle);
        return slot ? &*slot->value : nullptr;
    }
    const T* get(uint16_t handle) const { return const_cast<HandleTable*>(this)->get(handle); }

    bool remove(uint16_t handle) {
        Slot* slot = find(handle);
        if (!slot)
            return false;
        release(*slot, handle);
        return true;
    }

    // Removes the object and gives it back, moved out of its slot.
    std::optional<T> take(uint16_t handle) {
        Slot* slot = find(handle);
        if (!slot)
            return std::nullopt;
        std::optional<T> value = std::move(slot->value);
        release(*slot, handle);
        return value;
    }

    size_t size() const { return slots_.empty() ? 0 : slots_.size() - 1 - free_.size(); }

    // Calls f(handle, object) for every live object, in slot order.
    template <class F> void for_each(F f) {
        for (size_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].value)
                f(make_handle(i, slots_[i].generation), *slots_[i].value);
    }

  private:
    static constexpr uint8_t generation_mask = (1u << (16 - index_bits)) - 1;

    struct Slot {
        std::optional<T> value;
        uint8_t generation = 0;
    };

    static uint16_t make_handle(size_t index, uint8_t generation) {
        return static_cast<uint16_t>((generation << index_bits) | index);
    }

    void release(Slot& slot, uint16_t handle) {
        slot.value.reset();
        slot.generation = static_cast<uint8_t>((slot.generation + 1) & generation_mask);
        free_.push_back(handle & index_mask);
    }

    Slot* find(uint16_t handle) {
        size_t index = handle & index_mask;
        if (index == 0 || index >= slots_.size())
            return nullptr;
        Slot& slot = slots_[index];
        if (!slot.value || slot.generation != (handle >> index_bits))
            return nullptr;
        return &slot;
    }

    std::vector<Slot> slots_;
    std::vector<size_t> free_;
};

} // namespace win16
