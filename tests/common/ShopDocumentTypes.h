#pragma once
// Document types of the shop's model that the tests name.
#include "MarketDatabaseModel.h"

inline constexpr DocumentID::TypeDocument PRODUCT = MarketDatabaseModel::DOCUMENT_PRODUCT;
// The framework's category document.
inline constexpr DocumentID::TypeDocument CATEGORY = 4;
