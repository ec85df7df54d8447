#pragma once

namespace plitvane::ui {

// The footer's texts and addresses: values built into the program, in one place.

inline constexpr const char* kSiteAddress = "https://ombrisk.example/";
inline constexpr const char* kMailAddress = "mailto:hello@ombrisk.example";
inline constexpr const char* kServiceAddress = "https://ombrisk.example/sites/";
inline constexpr const char* kSiteCaption = "ombrisk.example";
inline constexpr const char* kMailCaption = "hello@ombrisk.example";
inline constexpr const char* kCreditCaption = "Сделано в Ombrisk";
inline constexpr const char* kPromoCaption =
    "Создаём быстрые и красивые сайты под ключ: от визитки до интернет-магазина, с понятной "
    "ценой, сроками и поддержкой.";

}  // namespace plitvane::ui
