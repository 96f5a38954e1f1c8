#pragma once

// The base of every contract screen: the contract's master record on "Principal" with its
// look-ups (responsible section and its company, company, client, payment plan, document type),
// its number within its type, the totals, the pending check before any change, and the master's
// menu of the life cycle ("Aprovar contrato", "Cancelar contrato", "Finalizar contrato", "Voltar
// pendente") whose transitions the contract's rules carry out (Contratos.h). Each contract screen
// derives from it (through TFBaseContModel), describes its own fields after PrepararMestre, its
// type filter and default, and its items in PrepararItem.

#include "KyEventos.h"
#include "ParcelasContaReceber.h"
#include "uBaseAssDBMap.h"

#include "Currency.h"

#include <QChar>
#include <QList>

class QAction;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBMemo;
class TKywwDBDateTimePicker;

class TFBaseCont : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFBaseCont(QWidget* AOwner = nullptr);

    TKyDBEdit* edtStatusContrato = nullptr;
    TKyDBComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBComboEdit* edtCliente_Id = nullptr;
    TKyDBEdit* edtSubTotal = nullptr;
    TKyDBEdit* edtAcrescimo = nullptr;
    TKyDBEdit* edtDesconto = nullptr;
    TKyDBEdit* edtTotal = nullptr;
    TKyDBEdit* edtComplemento = nullptr;
    TKyDBMemo* memObs = nullptr;
    QAction* mniAprovarContrato = nullptr;
    QAction* mniCancelarContrato = nullptr;
    QAction* mniFinalizarContrato = nullptr;
    QAction* mniVoltarPendente = nullptr;

    // An update statement a screen may set (the charter screen does), run by AtualizarContrato with
    // the parameter Contrato_Id.
    QString FSQLAtualizarContrato;

    void Preparar() override;
    // The master record of every contract screen; screens add their fields, filter and default after it.
    virtual void PrepararMestre();
    // The screen's item datasets.
    virtual void PrepararItem() = 0;

    // The current contract's id (0 without one or while it is being inserted).
    int ContratoAtual() const;
    // SubTotal with surcharge and discount, to 2 decimals (Contratos.h).
    Currency CalcularTotalContrato() const;
    void CarregaDadosRecDlg(TDadosContasReceberDlg& DadosDlg) const;
    // The instalment dialog's plan and document type into the master (in edit; the caller posts).
    void AtualizaTipoPagto(const TDadosContasReceberDlg& DadosDlg);
    // The titles handed to the finance system ("I") or withdrawn ("E") behind the wait window;
    // the failures, if any, listed to the user; how many failed. Without titles: the contract's
    // active titles.
    std::size_t AtualizarContasReceberZARK(QChar Operacao, const QList<int>& Titulos);
    std::size_t AtualizarContasReceberZARK(QChar Operacao);
    // The ids of the current contract's active titles, in id order.
    QList<int> TitulosAtivos() const;
    // The pending check on the stored situation; a situation that changed meanwhile refreshes the
    // record first.
    void VerificarPendente();
    void AtualizarContrato();
    // Numbers the contract just inserted within its type, in its insert's transaction.
    int ProximoNumero();
    void DesabilitaEdits(std::initializer_list<QWidget*> Edits);
    void HabilitaEdits(std::initializer_list<QWidget*> Edits);

    // The contract's items deleted before it, inside its delete's transaction (a contract record is
    // never deleted by the screens, whose navigator refuses it).
    virtual void ExcluirItens(int Contrato_Id) { Q_UNUSED(Contrato_Id); }

    // The charter screen carries its titles through these commands with its own rules.
    virtual void mniAprovarContratoClick();
    virtual void mniCancelarContratoClick();
    virtual void mniFinalizarContratoClick();
    virtual void mniVoltarPendenteClick();
    virtual void dsMestreAfterInsert();
    void edtSeccionamento_CodigoButtonClick();
    void edtEmpresa_CodigoButtonClick();
    void edtCliente_IdButtonClick();

protected:
    void FormCreate() override;
    // The four commands shown as the catalogue's actions are (visible with the action, enabled
    // when it is also enabled).
    void VincularAcoes(const char* Aprovar, const char* Cancelar, const char* Finalizar, const char* VoltarPendente);

    TKyEventos FEventosCont; // the base's hooks; subclasses keep their own
};
