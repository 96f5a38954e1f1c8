#pragma once

// "Demonstrativo de passagens por horário": the parameters, the RMD-type, line and agency pickers
// and the result page of schedule rows over the trips of the current one. The statement itself
// is DemoPasHorario.h; the form reads its controls into the parameters and shows the lists.

#include "DemoPasHorario.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class QLabel;
class TKyCheckBox;
class TKyComboBox;
class TKyComboEdit;
class TKyDBGridFooter;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;
class TPaginaGrupoLinha;
class TPaginaTipoRmd;

class TFDemoPasHorario : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasHorario(QWidget* AOwner = nullptr);
    ~TFDemoPasHorario() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_DataSaidaInicial = nullptr;
    TKyEdit* edtViagem_DataSaidaFinal = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboBox* cbxViagem_Tipo = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkHorarioParalisado = nullptr;
    TKyCheckBox* chkCalcularAproveitamento = nullptr;
    TKyCheckBox* chkCalcularIAPHorario = nullptr;
    TKyCheckBox* chkCalcularIAPViagem = nullptr;
    TKyCheckBox* chkCalcularKmVendidoRodado = nullptr;
    TKyCheckBox* chkCalcularKmVendidaKmMaximoOferta = nullptr;
    TKyCheckBox* chkCalcularPoltronasLivre = nullptr;
    TKyCheckBox* chkCalcularTempoAntecedencia = nullptr;
    TKyCheckBox* chkAgruparPorMesLinha = nullptr;

    TPaginaTipoRmd* TiposRmd = nullptr;
    TPaginaGrupoLinha* Linhas = nullptr;
    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagTipoRmd = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    WizardPage* pagGrupoAgencia = nullptr;

    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKywwDBNavigator* navHorario = nullptr;
    TKywwNavButton* navHorarioAtualizar = nullptr;
    TKywwNavButton* navHorarioTrecho = nullptr;
    TKywwNavButton* navHorarioTipoPassagem = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyGridComandos* popHorario = nullptr;
    QLabel* lblViagens = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navHorarioIAP = nullptr;
    TKywwNavButton* navViagemTrecho = nullptr;
    TKywwNavButton* navViagemTipoPassagem = nullptr;
    TKywwNavButton* navViagemPassagens = nullptr;
    TKywwNavButton* navViagemDetalhes = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKyGridComandos* popViagem = nullptr;

    WizardPage* pagReceitaTransportada = nullptr;
    TKyClientDataSet* cdsReceitaTransportada = nullptr;
    TKyDBGrid* grdReceitaTransportada = nullptr;
    TKyDBGridFooter* grdReceitaTransportadaRodape = nullptr;
    TKyGridComandos* popReceitaTransportada = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void AtualizarBotoes() override;
    void LimparEmpresaPoderConcedente();
    void ValidarParametros();
    // The statement into the lists, under the wait window, ending with its information box.
    void CalcularDemonstrativo();
    // The tickets of the period into the transported revenue's list, under the wait window.
    void CarregarReceitaTransportada();
    // "Imprimir": the schedule rows in the 80-column print, in its preview.
    void Imprimir();
    // The ticket types of a schedule key over a period, in the dataset viewer.
    void ExibirPassagensPorTipo(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                                TDateTime DataInicial, TDateTime DataFinal);
    void navHorarioTipoPassagemClick();
    // The stretch statement of the schedule row (its month when grouping) or of the trip.
    void navHorarioTrechoClick();
    void navHorarioIAPClick();
    void navViagemTrechoClick();
    void navViagemTipoPassagemClick();
    void navViagemPassagensClick();
    void navViagemDetalhesClick();

    TParametrosDemoPasHorario Parametros() const;
    // The information text of the last computation.
    QString Informacao() const { return FInformacao; }

private:
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDataSource* dtsReceitaTransportada = nullptr;
    QString FInformacao;
    TKyEventos FEventos;
};

TFDemoPasHorario* ExibirDemoPasHorario();
// Pre-filled with one departure of a schedule, on its results, modal.
void AbrirDemoPasHorario(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
                         TDateTime DataSaidaFinal, TDateTime HoraSaida);
// The openers and the lookups' service, registered at the program's start.
void RegistrarDemoPasHorario();
