#pragma once

// The dynamic pricing rules registry ("Tarifa dinâmica - " and the outside provider's name): where
// the provider's dynamic fare applies, by lines, categories, schedules, trips, stretches, agencies
// and employees, by frequencies of sale and trip dates with their periods, and by occupancy levels
// or, in seat mode, by seats. A rule follows the rule life cycle (lifecycle/): edited while pending,
// "Confirmar" (F9) freezes it, "Voltar pendente" opens it again.

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboEdit;
class TKyDBEdit;

class TFCadPrecificacao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPrecificacao(QWidget* AOwner = nullptr);

    void Preparar() override;
    // Seat mode enables the seats and disables the occupancy levels, and the reverse; the other
    // pages stay as they are.
    void HabilitarPaginas() override;
    // The life cycle's freeze.
    void VerificarAlterar() override;
    // A situation row of the current rule at once.
    void IncluirSituacao(const QString& Situacao, const QString& Obs);
    // The refusal of "Regra" beside "Exceção" in the list's table, for the current rule.
    void VerificarRegraExcecao(const char* Tabela, const QString& Tipo);

    TCicloRegra* Ciclo() const { return FCiclo; }
    TListasRegra* ListasRegra() const { return FListas; }
    int RegraAtual() const;

    void navMestreLocalizarClick();
    void edtAproveitamentoSeccionamento_CodigoButtonClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBCheckBox* chkPermitirPrecificacaoPoltrona = nullptr;

    TListasRegra::TLista *Linha = nullptr, *Categoria = nullptr, *Horario = nullptr, *Viagem = nullptr,
                         *Itinerario = nullptr, *Poltrona = nullptr, *Agencia = nullptr, *Funcionario = nullptr;
    // The occupancy levels and, below them, the section the occupancy pricing starts from.
    WizardPage* pagPrecificacaoAproveitamento = nullptr;
    TKyZDataSet* dsPrecificacaoAproveitamento = nullptr;
    TKyDataSource* dtsPrecificacaoAproveitamento = nullptr;
    TKyDBGrid* grdPrecificacaoAproveitamento = nullptr;
    TKyZDataSet* dsPrecificacaoAproveitamentoSeccionamento = nullptr;
    TKyDataSource* dtsPrecificacaoAproveitamentoSeccionamento = nullptr;
    TKyDBComboEdit* edtAproveitamentoSeccionamento_Codigo = nullptr;

protected:
    void FormCreate() override;

private:
    void PrepararAproveitamento();

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;

    TKyEventos FEventos; // the last member
};

TFCadPrecificacao* ExibirCadPrecificacao();
