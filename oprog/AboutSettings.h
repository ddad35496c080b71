#pragma once
// What the About box tells of its makers.

inline constexpr const char* HomePageHost = "tesvar.example.org";
inline constexpr const char* ContactEmail = "support@tesvar.example.org";
inline constexpr const char* AuthorName = "Евгений Клавишин";
