/*
 * Hands bands from the rendering thread to a writer thread under one mutex and condition variable:
 * Put fills full, Take moves it to working and sends the band written before to spare, which the
 * next Put gives back, and Finish sets ended and joins.
 */
#include "app/BandEncoder.h"

#include <utility>

BandEncoder::BandEncoder(std::function<bool(BandEncoder&)> write) {
    thread = std::thread([this, write = std::move(write)] {
        bool ok = false;
        try {
            ok = write(*this);
        } catch (...) {
        }
        // Runs however write ends, even by an exception, so a Put waiting on the writer wakes and
        // sees failed.
        std::lock_guard<std::mutex> lock(mutex);
        failed = !ok;
        busy = false;
        changed.notify_all();
    });
}

BandEncoder::~BandEncoder() {
    if (thread.joinable()) Finish(false);
}

bool BandEncoder::Put(SImage& img) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return failed || (!hasFull && !busy); });
    if (failed) return false;
    full = std::move(img);
    hasFull = true;
    img = std::move(spare);
    changed.notify_all();
    return true;
}

bool BandEncoder::Finish(bool complete) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        abandoned = !complete;
        changed.notify_all();
    }
    thread.join();
    return complete && !failed;
}

SImage* BandEncoder::Take() {
    std::unique_lock<std::mutex> lock(mutex);
    if (busy) {
        spare = std::move(working);
        busy = false;
        changed.notify_all();
    }
    changed.wait(lock, [this] { return hasFull || ended; });
    // A band put before Finish is still taken, unless the bands were abandoned.
    if (!hasFull || abandoned) return nullptr;
    working = std::move(full);
    hasFull = false;
    busy = true;
    return &working;
}

bool BandEncoder::Abandoned() {
    std::lock_guard<std::mutex> lock(mutex);
    return abandoned;
}
