/*
 * Turns one random fraction into a banner text: 0.5 gives 1 + floor(3.5) = 4, which is index 3.
 */
#include "core/lucky_message.h"

#include "core/draw.h"

namespace quorvane {

int PickLuckyMessage(RandomSource& random, Banner& banner) {
    random.ReseedFromClock();
    const int position = Candidate(static_cast<int>(LuckyMessages.size()), random.NextFraction());
    banner.SetBannerText(LuckyMessages[static_cast<std::size_t>(position - 1)]);
    return position;
}

} // namespace quorvane
