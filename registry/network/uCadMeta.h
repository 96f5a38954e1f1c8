#pragma once

// The monthly ticket-sales goals of a section within a CEEM, broken down into daily goals. A goal
// is edited while pending; "Confirmar" (F9) fixes it, after which neither it nor its daily goals
// change. A new goal takes the year, month and moment at which the form was opened.

#include "uBaseAssDBMap.h"

class QAction;
class TKyDBGrid;

class TFCadMeta : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadMeta(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagMetaDiaria = nullptr;
    TKyZDataSet* dsMetaDiaria = nullptr;
    TKyDataSource* dtsMetaDiaria = nullptr;
    TKyDBGrid* grdMetaDiaria = nullptr;
    TKywwNavButton* navMetaDiariaGerar = nullptr;
    TKywwNavButton* navMetaDiariaPendencias = nullptr;
    QAction* mniConfirmar = nullptr;

    // The moment the form prepared its datasets: the registration time of what it creates.
    TDateTime Abertura() const { return FAbertura; }
    // The current goal's id (0 without one, or while it is being inserted).
    int MetaAtual() const;
    // Refuses a confirmed goal, read from the database (the screen then shows it as stored).
    void VerificarConfirmado();

    void mniConfirmarClick();
    void navMetaDiariaGerarClick();
    void navMetaDiariaPendenciasClick();
    void navMestreLocalizarClick();
    void edtCEEM_CodigoButtonClick();
    void edtSeccionamento_CodigoButtonClick();

protected:
    void FormCreate() override;

private:
    TDateTime FAbertura;
};

TFCadMeta* ExibirCadMeta();
