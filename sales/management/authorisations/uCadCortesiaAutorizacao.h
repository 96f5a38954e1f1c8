#pragma once

// Courtesy authorisations: who travels free, who authorises, for which section, area and
// department, on which origin and destination and until when. A pending authorisation is edited;
// "Confirmar" (F9, and the Finish button) freezes it after the question and the password; "Cancelar
// cortesia" records the reason while no ticket was issued against it. The pages "Passagem" and
// "Cancelamento" show the ticket issued and the cancellation.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <memory>

class QAction;
class TKyDBComboBox;
class TKyDBGrid;
class TKyDBLookupComboBox;
class TKyZReadOnlyQuery;

class TformCadCortesiaAutorizacao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TformCadCortesiaAutorizacao(QWidget* AOwner = nullptr);
    ~TformCadCortesiaAutorizacao() override;

    void Preparar() override;
    void HabilitarPaginas() override;
    // A confirmed authorisation is not changed ("Este registro já foi confirmado.").
    void VerificarAlterar() override;

    WizardPage* pagPassagem = nullptr;
    WizardPage* pagCancelado = nullptr;
    TKyZDataSet* dsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyZDataSet* dsCancelado = nullptr;
    TKyDataSource* dtsCancelado = nullptr;
    TKyDataSource* dtsCortesiaTipo = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBLookupComboBox* cbxCortesiaTipo = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGrid* grdCancelado = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    QAction* popConfirmar = nullptr;
    QAction* popCancelarcortesia = nullptr;
    TKyZReadOnlyQuery* qCortesiaTipo() const { return FCortesiaTipo.get(); }

    // When the form was prepared: the issue time and, 15 days on, the validity a new one takes.
    TDateTime DataHoraPreparo() const { return FDataHoraPreparo; }

    void ConfirmarCortesia();
    void popConfirmarClick() { ConfirmarCortesia(); }
    void AssistenteFinishButtonClick() { ConfirmarCortesia(); }
    void popCancelarcortesiaClick();
    void navMestreLocalizarClick();
    void navPassagemDetalhesClick();
    void cbxTipoChange();
    // The courtesy types of the holder's kind: a third party's (0) or an employee's (1).
    void AbrirCortesiaTipo(int Vinculo);

    void CPFSetText(const char* Prefixo, const QString& Text);
    void edtOrigem_CodigoButtonClick() { BuscarSeccionamento("Origem"); }
    void edtDestino_CodigoButtonClick() { BuscarSeccionamento("Destino"); }
    void edtSolicitante_CodigoButtonClick() { BuscarSeccionamento("Emitente"); }
    void edtArea_IdButtonClick();
    void edtDepartamento_IdButtonClick();
    void edtPassageiro_CPFButtonClick() { BuscarPessoa("Passageiro"); }
    void edtAutorizador_CPFButtonClick() { BuscarPessoa("Autorizador"); }

protected:
    void FormCreate() override;

private:
    int CortesiaAtual() const;
    void BuscarSeccionamento(const char* Prefixo);
    void BuscarPessoa(const char* Prefixo);
    void EmitenteSetText(const QString& Text);

    std::unique_ptr<TKyZReadOnlyQuery> FCortesiaTipo;
    TDateTime FDataHoraPreparo{};
    TDateTime FDataValidade{};
    TKyEventos FEventos;
};

TformCadCortesiaAutorizacao* ExibirFormCadCortesiaAutorizacao();
// A new registry filtered on the authorisation.
TformCadCortesiaAutorizacao* AbrirCortesiaAutorizacao(int Id);
