#pragma once

#include "graphics/SImage.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The second thread of a band export: it writes each band the user-interface
// thread hands over while that thread renders the next one. Two band images
// take turns: the one being written and the one being rendered.
class BandEncoder {
  public:
    // Starts the thread running write, which takes the bands with Take and
    // answers false when it fails.
    explicit BandEncoder(std::function<bool(BandEncoder&)> write);
    // Abandons the export when Finish was not called.
    ~BandEncoder();
    BandEncoder(const BandEncoder&) = delete;
    BandEncoder& operator=(const BandEncoder&) = delete;

    // User-interface thread. Hands the rendered band over and gives back in
    // img the image of the band before it, once that one is written (empty
    // at first). False, with img kept, once the writer has failed.
    bool Put(SImage& img);
    // User-interface thread. Ends the bands (complete: every band was put)
    // and waits for the thread. True when the bands were complete and the
    // writer succeeded.
    bool Finish(bool complete);

    // Writer thread. The next band, or null after the last one; the band
    // taken before goes back to the user-interface thread.
    SImage* Take();
    // Writer thread, after Take gave null: the bands ended unfinished.
    bool Abandoned();

  private:
    std::mutex mutex;
    std::condition_variable changed;
    SImage full;    // put and not yet taken
    SImage working; // taken and being written
    SImage spare;   // written, for the next Put
    bool hasFull = false, busy = false, ended = false, abandoned = false, failed = false;
    std::thread thread;
};
