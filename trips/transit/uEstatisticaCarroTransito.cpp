/*
 * Runs a two-page wizard: the first page gathers filters and column choices, the second shows the
 * resulting rows in a grid and exports them. Moving from the first page to the second drives the
 * work, in a fixed order: the parameters are checked, the query fills the in-memory dataset, then
 * the optional columns are adjusted. The dataset cdsEstatistica is the state shared by loading,
 * grid and export, so exporting works on the rows already loaded and runs no second query. Column
 * choices are read from the checkboxes whenever they are needed instead of being stored.
 */
#include "uEstatisticaCarroTransito.h"

#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

using namespace filtrosTransito;

// The right is asked again at each call and kept in no field; the query parameters and the column
// options both get their answer from here, so the two follow the same rule.
bool TFEstatisticaCarroTransito::VisualizarReceita()
{
    return DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
}

// The control pointers start as null and are filled while MontarControles builds the first page,
// so the look-ups can be attached only after that call. The result page is then built by hand,
// with its dataset prepared before the grid is connected to it.
TFEstatisticaCarroTransito::TFEstatisticaCarroTransito(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FEstatisticaCarroTransito"));
    setWindowTitle(QStringLiteral("Estatística de carro em trânsito."));
    resize(860, 600);
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para a consulta e clique em Avançar."));
    // Back is shown but stays out of the enabled set, because no page comes before this one.
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    // Receives the still empty group of optional fields, so that the checkboxes can be placed in
    // it by hand afterwards.
    QGroupBox* grpOpcionais = nullptr;
    // clang-format off
    MontarControles(pagMestre, {
        GrupoPeriodo({.Seccionamento_Codigo = edtSeccionamento_Codigo,
                      .Seccionamento_Nome = edtSeccionamento_Nome,
                      .TipoPeriodo = cbxTipoPeriodo,
                      .DataInicial = edtDataInicial,
                      .DataFinal = edtDataFinal}),
        GrupoViagem({.Sentido = "cbxHorario_Sentido", .Tipo = "cbxViagem_Tipo",
                     .Intermediaria = "cbxViagem_Intermediaria"},
                    {.Linha_Codigo = edtLinha_Codigo,
                     .Linha_Descricao = edtLinha_Descricao,
                     .Sentido = cbxHorario_Sentido,
                     .DataSaida = edtViagem_DataSaida,
                     .HoraSaida = edtViagem_HoraSaida,
                     .VizoViagem = edtViagem_VizoViagem,
                     .Tipo = cbxViagem_Tipo,
                     .Intermediaria = cbxViagem_Intermediaria}),
        {.Kind = ckGroup, .Caption = " Outros dados ", .Rows = LinhasCodigoNome(
            {.Name = "edtVeiculo_Codigo", .Caption = "Veículo", .Into = &edtVeiculo_Codigo},
            "edtVeiculo_Placa", &edtVeiculo_Placa)},
        {.Kind = ckGroup, .Caption = "  Campos opcionais  ", .Into = &grpOpcionais},
    });
    // clang-format on
    // Two columns of four, read down each column.
    auto* go = new QGridLayout;
    // The unchecked cast relies on the group's layout being a QBoxLayout; building the group with
    // another kind of layout would make this call undefined behaviour.
    static_cast<QBoxLayout*>(grpOpcionais->layout())->insertLayout(0, go);
    // Each entry ties a checkbox's name and label to the address of the member that will point to
    // it. The order of the entries decides the place on the grid, so moving one moves its
    // checkbox.
    struct {
        const char* nome;
        const char* texto;
        QCheckBox** into;
    } const marcas[] = {{"chkEmpresa", "Empresa", &chkEmpresa},
                        {"chkNumVizo", "N° do vizo de viagem", &chkNumVizo},
                        {"chkDataHoraViagem", "Data e hora da viagem", &chkDataHoraViagem},
                        {"chkTemposPrevistos", "Tempos previstos", &chkTemposPrevistos},
                        {"chkLinha", "Linha", &chkLinha},
                        {"chkVeiculos", "Veículos de chegada e saida", &chkVeiculos},
                        {"chkDataHoraRegistro", "Data e hora de registro", &chkDataHoraRegistro},
                        {"chkTemposRealizados", "Tempos realizados", &chkTemposRealizados}};
    int i = 0;
    for (const auto& m : marcas) {
        // The remainder gives the row and the quotient the column: chkVeiculos has i = 5, so it
        // lands in row 1, column 1, beside chkNumVizo (i = 1: row 1, column 0). Each box starts
        // ticked.
        go->addWidget(
            MontarControle(grpOpcionais,
                           {.Kind = ckCheckBox, .Name = m.nome, .Caption = m.texto, .Default = true, .Into = m.into}),
            i % 4, i / 4);
        ++i;
    }

    // Look-ups (the section among every section, not only the user's).
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::Seccionamento(false));
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa}, ligacaoCodigo::VeiculoPlaca());

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado conforme os parâmetros informados na tela anterior."));
    // This is the last page, so Next is not offered; going back and forward again reloads the data
    // with the current parameters.
    pagResultado->setVisibleButtons({K::Back, K::Cancel});
    pagResultado->setEnabledButtons({K::Back, K::Cancel});
    cdsEstatistica = new TKyClientDataSet(this);
    cdsEstatistica->setObjectName(QStringLiteral("cdsEstatistica"));
    // The columns are defined once here, before the data source and the grid are attached; later
    // loads only refill the dataset.
    PrepararEstatistica(*cdsEstatistica);
    dtsEstatistica = new TKyDataSource(cdsEstatistica, this);
    btnExportar = new QPushButton(QStringLiteral("Exportar para Excel"), pagResultado);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    KyConnect(btnExportar, &QPushButton::clicked, this, [this] { ExportarExcel(); });
    grdEstatistica = new TKyDBGrid(pagResultado);
    grdEstatistica->setObjectName(QStringLiteral("grdEstatistica"));
    grdEstatistica->setReadOnly(true);
    grdEstatistica->setDataSource(dtsEstatistica);
    auto* lr = new QVBoxLayout(pagResultado);
    auto* barra = new QHBoxLayout;
    barra->addWidget(btnExportar);
    barra->addStretch(1);
    lr->addLayout(barra);
    // The stretch factor of 1 gives the grid the height left over by the button bar.
    lr->addWidget(grdEstatistica, 1);
}

// Builds the column choices from the present state of the checkboxes. Revenue has no checkbox: it
// depends on the user's right alone.
TOpcoesEstatistica TFEstatisticaCarroTransito::Opcoes() const
{
    return {.Empresa = chkEmpresa->isChecked(),
            .Linha = chkLinha->isChecked(),
            .DataHoraViagem = chkDataHoraViagem->isChecked(),
            .NumVizo = chkNumVizo->isChecked(),
            .TemposPrevistos = chkTemposPrevistos->isChecked(),
            .TemposRealizados = chkTemposRealizados->isChecked(),
            .Veiculos = chkVeiculos->isChecked(),
            .DataHoraRegistro = chkDataHoraRegistro->isChecked(),
            .Receita = VisualizarReceita()};
}

// Checks field by field in a fixed order, then the combination. A failed check raises, so a later
// field is not examined until the earlier ones are right.
void TFEstatisticaCarroTransito::ValidarParametros()
{
    edtSeccionamento_Codigo->Validate();
    // The code is validated before this test because the test also receives the name field that
    // the look-up fills.
    ExigirCadastrado(edtSeccionamento_Codigo, edtSeccionamento_Nome,
                     "Seccionamento não cadastrado ou indisponível: %s");
    edtDataInicial->Validate();
    edtDataFinal->Validate();
    // The dates are compared only when both are present. Equal dates pass, giving a one-day
    // period; the 10th to the 9th raises an error tied to the initial date's editor.
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, "Linha não cadastrada ou indisponível: %s");
    edtViagem_HoraSaida->Validate();
    edtViagem_VizoViagem->Validate();
    edtVeiculo_Codigo->Validate();
    ExigirCadastrado(edtVeiculo_Codigo, edtVeiculo_Placa, "Veículo não cadastrado ou indisponível: %s");
    edtViagem_DataSaida->Validate();
    // Comes last because it weighs several fields together: the period against the trip's
    // departure date and sheet number, each already validated on its own by now.
    ExigirPeriodo(edtDataInicial, edtDataFinal, edtViagem_DataSaida, edtViagem_VizoViagem, edtDataInicial);
}

// Copies the controls into a parameter record, runs the query and fills cdsEstatistica from it. It
// expects ValidarParametros to have passed, since it checks nothing itself.
void TFEstatisticaCarroTransito::CarregarEstatistica()
{
    TParametrosEstatisticaCarroTransito p;
    p.Seccionamento_Codigo = edtSeccionamento_Codigo->Text();
    // An index of -1, meaning no item chosen, becomes 0, so the query gets the first kind of
    // period instead of a negative number.
    p.TipoPeriodo = qMax(0, cbxTipoPeriodo->ItemIndex());
    // Empty date, time and number fields are skipped, which leaves the record's own initial value
    // in place instead of a converted blank.
    if (!edtDataInicial->IsNull())
        p.DataInicial = edtDataInicial->AsDate();
    if (!edtDataFinal->IsNull())
        p.DataFinal = edtDataFinal->AsDate();
    p.Linha_Codigo = edtLinha_Codigo->Text();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    if (!edtViagem_DataSaida->IsNull())
        p.Viagem_DataSaida = edtViagem_DataSaida->AsDate();
    if (!edtViagem_HoraSaida->IsNull())
        p.Viagem_HoraSaida = edtViagem_HoraSaida->AsShortTime();
    if (!edtViagem_VizoViagem->IsNull())
        p.Viagem_VizoViagem = edtViagem_VizoViagem->AsInteger();
    p.Viagem_Tipo = cbxViagem_Tipo->Text();
    p.Viagem_Intermediaria = SimNao(cbxViagem_Intermediaria);
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text();
    p.VisualizarReceita = VisualizarReceita();

    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // The leading :: on the next call is required: inside the class the plain name finds this
    // parameterless method and hides the free function that does the filling.
    auto q = AbrirEstatisticaCarroTransito(DM->Connection, p);
    ::CarregarEstatistica(*cdsEstatistica, *q);
}

// Applies the checkbox choices to the dataset without querying again. The :: prefix reaches the
// free function of the same name, which this method would otherwise hide.
void TFEstatisticaCarroTransito::AjustarCamposOpcionais()
{
    ::AjustarCamposOpcionais(*cdsEstatistica, Opcoes());
}

void TFEstatisticaCarroTransito::ExportarExcel()
{
    // There is a single choice, so the value is needed by the dialog's signature but is not read
    // afterwards; only confirming or cancelling counts.
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"), {QStringLiteral("Arquivo do Excel")}, tipo))
        return;
    QString pasta;
    // Cancelling here, as in the dialog before, ends the export with nothing written.
    if (!SelectClientFolder(pasta))
        return;
    {
        // The inner block ends the wait dialog's life before the success message is shown. If the
        // export raises, that message is never reached.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        ExportarEstatisticaCarroTransito(*cdsEstatistica, ColunasExportadas(Opcoes()), ArquivoEstatistica(pasta));
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFEstatisticaCarroTransito::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base class runs first because it receives ToPage by reference and may change it; the
    // test below must see the final destination.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Only the step forward from the parameters to the result triggers a load. An exception from
    // the validation keeps the query from running.
    if (ToPage == pagResultado && Assistente->activePage() == pagMestre) {
        ValidarParametros();
        CarregarEstatistica();
        AjustarCamposOpcionais();
    }
}

TFEstatisticaCarroTransito* ExibirEstatisticaCarroTransito()
{
    return ShowForm<TFEstatisticaCarroTransito>(nullptr);
}
