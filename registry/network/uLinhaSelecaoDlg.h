#pragma once

// The two-list choosers of the line registry: the vias or the toll-plaza sections of a line, its
// state lines and its itineraries. Each fills its lists from what the line's stretches allow and,
// on OK, writes the selected list in one transaction, then brings the line form's page up to
// date; a failure writes nothing and keeps the dialog open.

#include "uBaseListaDuplaCDS.h"

class TFCadLinha;

class TFLinhaViaDlg : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    explicit TFLinhaViaDlg(QWidget* AOwner = nullptr);

    TFCadLinha* FFormLinha = nullptr;
    // Toll-plaza sections (the line form is not on its via page) instead of vias.
    bool PracaPedagio() const;

    void CarregarDados();
    void FormCloseQuery(bool& CanClose) override;
};

class TFLinhaEstadualDlg : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    explicit TFLinhaEstadualDlg(QWidget* AOwner = nullptr);

    TFCadLinha* FFormLinha = nullptr;

    void CarregarDados();
    void FormCloseQuery(bool& CanClose) override;
};

class TFItinerarioLinhaDlg : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    explicit TFItinerarioLinhaDlg(QWidget* AOwner = nullptr);

    TFCadLinha* FFormLinha = nullptr;

    void CarregarDados();
    void FormCloseQuery(bool& CanClose) override;
};

void ExecutarLinhaViaDlg(TFCadLinha* FormLinha, bool PracaPedagio);
void ExecutarLinhaEstadualDlg(TFCadLinha* FormLinha);
void ExecutarItinerarioLinhaDlg(TFCadLinha* FormLinha);
