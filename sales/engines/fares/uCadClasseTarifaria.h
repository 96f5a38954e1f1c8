#pragma once

// Fare classes: the percentages added to fares by the ticket's class (light, standard, premium)
// during a period, for a kind of stretch, limited or not to lines and itineraries. A class is
// edited while pending; "Confirmar" (F9) freezes it after the password is typed again and the
// check against the other confirmed classes, "Voltar pendente" reopens it. Each step appends a
// situation row in the same transaction as the change of state.

#include "uBaseAssDBMap.h"

class QAction;
class TKyDBEdit;
class TKyDBGrid;

class TfrmCadClasseTarifaria : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TfrmCadClasseTarifaria(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagLinha = nullptr;
    WizardPage* pagItinerario = nullptr;
    WizardPage* pagSituacao = nullptr;
    TKyZDataSet* dsClasseTarifariaLinha = nullptr;
    TKyDataSource* dtsClasseTarifariaLinha = nullptr;
    TKyZDataSet* dsClasseTarifariaItinerario = nullptr;
    TKyDataSource* dtsClasseTarifariaItinerario = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBGrid* grdLinha = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniVoltarPendente = nullptr;

    // While "Voltar pendente" posts the reopened class: the edit guard stands aside.
    bool eVoltarPendente = false;

    // The current class's id (0 without one, or while it is being inserted).
    int ClasseAtual() const;
    // The edit guard: a confirmed class, its lines, itineraries and situations are not changed.
    void VerificarAlterar() override;

    void mniConfirmarClick();
    void mniVoltarPendenteClick();
    void navMestreLocalizarClick();
    void grdLinhaEditButtonClick();
    void grdItinerarioEditButtonClick();

protected:
    void FormCreate() override;

private:
    void dsMestreBeforePost();
    // After the question (Yes) and the password typed again: the change of state posted and its
    // situation row appended, in one transaction.
    void MudarSituacao(const QString& Pergunta, int Confirmado, const QString& Obs);
};

TfrmCadClasseTarifaria* ExibirCadClasseTarifaria();
