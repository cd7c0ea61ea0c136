// Closes the section engine/core/ForeignCodeBegin.h opened: our warnings are on again.
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
