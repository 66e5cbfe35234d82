#include "forms/FrmDeleteCache.h"

TFFrmDeleteCache* FFrmDeleteCache = nullptr;

TFFrmDeleteCache::TFFrmDeleteCache() : TForm(L"TFFrmDeleteCache") {}

void TFFrmDeleteCache::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 350;
  params.Height = 130;
  params.Caption = L"";
}

void TFFrmDeleteCache::FormCreate() {}

void TFFrmDeleteCache::CleanCache() {}
