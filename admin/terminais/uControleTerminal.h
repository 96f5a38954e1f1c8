#pragma once

// The situation of one point-of-sale terminal: the terminal found through its search, its last
// situations, and a new sealed situation ("Ativo" or "Inativo") through the situation dialog.

#include "uBaseAssDBMap.h"
#include "uBaseSituacaoDlg.h"

#include <memory>

class TKyComboBox;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFControleTerminal : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFControleTerminal(QWidget* AOwner = nullptr);
    ~TFControleTerminal() override;

    WizardPage* pagSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwDBNavigator* navSituacao = nullptr;
    TKywwNavButton* navSituacaoNovo = nullptr;
    TKywwNavButton* navSituacaoAtualizar = nullptr;

    TKyZReadOnlyQuery* qrySituacao() const { return m_situacoes.get(); }

    void Preparar() override;
    void navMestreLocalizarClick();
    // The newest situations of the terminal, the newest current.
    void CarregarSituacoes();
    void navSituacaoNovoClick();
    // Appends the situation of the current terminal (the dialog's work).
    void AdicionarSituacao(const QString& Situacao, const QString& Observacao);

protected:
    void FormCreate() override;
    void AssistenteActivePageChanged() override;

private:
    std::unique_ptr<TKyZReadOnlyQuery> m_situacoes;
};

class TFSeccionamentoPdvSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFSeccionamentoPdvSituacaoDlg(QWidget* AOwner = nullptr);

    // The note ("Observação", at most 50 characters).
    TKyEdit* edtObservacao = nullptr;
    // The screen the situation is stored through.
    TFControleTerminal* Controle = nullptr;

    // OK stores the situation; each refusal is shown and the dialog stays with what was typed.
    void FormCloseQuery(bool& CanClose) override;
};

// The dialog over the screen's terminal: True when a situation was stored (the history is then
// reloaded on its newest row), False when cancelled.
bool ExecutarSeccionamentoPdvSituacaoDlg(TFControleTerminal* Controle);

TFControleTerminal* ExibirControleTerminal();
