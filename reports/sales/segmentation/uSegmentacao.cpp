/*
 * Drives a wizard that asks for a period and an optional customer, then shows what was bought in
 * it. Moving onto the data page triggers Carregar, which fills cds through ProcessarSegmentacao;
 * the grid and both navigator buttons then work from that dataset. Parametros reads the edits
 * afresh for the load and again for the tickets query, so no copy of the parameters is kept. The
 * constructor has to make the source before the data page, and the page before its buttons.
 */
#include "uSegmentacao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCadPessoa.h"
#include "uCargaDemonstrativo.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"

using namespace parametrosGestao;

TFSegmentacao::TFSegmentacao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FSegmentacao"));
    setWindowTitle(QStringLiteral("Relatório de segmentação de clientes"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em Avançar para gerar o relatório.",
        .Rows = JuntarLinhas({
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtCliente_Codigo", .Caption = "Cliente", .Width = 12,
                              .OnButtonClick = EventoDe([this] {
                                  TPessoa p;
                                  // A search that returns false leaves both edits as they were;
                                  // the filter restricts it to people marked as customers.
                                  if (!GetBusca().Pessoa(p, true, QStringLiteral("Pessoa.eCliente = 1"), QString()))
                                      return;
                                  // Ten digits with leading zeros, the same width as StrZero: id
                                  // 42 becomes 0000000042, which Parametros turns back into 42.
                                  edtCliente_Codigo->setText(QString::number(p.Id).rightJustified(10, u'0'));
                                  edtCliente_Nome->setText(p.Nome);
                                  edtCliente_Codigo->setValidated(true);
                              }),
                              .StrZero = 10, .Into = &edtCliente_Codigo},
                             "edtCliente_Nome", &edtCliente_Nome),
        })});
    // clang-format on
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
    // This call gives cds its dataset, null until now, and returns the source that the data page
    // takes below, so it has to come first.
    dts = FontePagina(this, "", cds, false);
    TKywwDBNavigator* nav = nullptr;
    pagDados =
        MontarPagina(this, {.Name = "pagDados",
                            .Title = "Dados",
                            .Subtitle = "Resultado do relatório de segmentação de clientes.",
                            .Source = dts,
                            .Rows = {{.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    navCadastro = BotaoNavegador(
        nav, {.Name = "navCadastro", .Caption = "Cadastro", .Icon = QStyle::SP_DirHomeIcon, .OnClick = [this] {
                  navCadastroClick();
              }});
    navPassagens = BotaoNavegador(nav, {.Name = "navPassagens",
                                        .Caption = "Passagens",
                                        .Icon = QStyle::SP_FileDialogContentsView,
                                        .OnClick = [this] { navPassagensClick(); }});
    grdDados->setReadOnly(true);
    // Puts the fields in place before the first load, so the page starts with an empty result and
    // the personal columns hidden.
    PrepararSegmentacao(*cds);
}

TFSegmentacao::~TFSegmentacao() = default;

TParametrosSegmentacao TFSegmentacao::Parametros() const
{
    // Empty or non-numeric text gives 0 from toInt, and 0 stands for every customer.
    return {.DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .Cliente_Id = edtCliente_Codigo->Text().trimmed().toInt()};
}

void TFSegmentacao::Carregar()
{
    // Detached while the rows are written, so the grid doesn't follow each change; attached again
    // once the columns' visibility is settled.
    dts->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { ProcessarSegmentacao(*cds, DM->ConnectionLeitura, Parametros()); });
    // Personal data only under the right, and every load that shows it is logged.
    if (DM->ActionList.Permitido("actPermitirVisualizarDadosPessoaisLGPD")) {
        for (const QString& c : SCamposDadosPessoais)
            cds->FieldByName(c).setVisible(true);
        DM->LogSistemaLGPD(0, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o relatório"),
                           windowTitle());
    }
    dts->setDataSet(cds);
}

void TFSegmentacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base runs, while ToPage is tested after it, since the base gets ToPage by
    // reference and may replace it. Only an arrival from another page loads.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagDados && de != pagDados)
        Carregar();
}

void TFSegmentacao::navCadastroClick()
{
    if (!cds->Active() || cds->IsEmpty())
        return;
    if (const int id = cds->FieldByName("Cliente_Codigo").AsInteger(); id > 0)
        ExibirCadPessoaPorId(id);
}

void TFSegmentacao::navPassagensClick()
{
    if (!cds->Active() || cds->IsEmpty() || cds->FieldByName("Cliente_Codigo").IsNull())
        return;
    // The new query is opened before the assignment frees the previous one, and the member keeps
    // it alive for the dialog, which gets a bare pointer. The row supplies customer, year and
    // month; the period comes from the edits.
    QPassagens =
        AbrirPassagensSegmentacao(DM->ConnectionLeitura, Parametros(), cds->FieldByName("Cliente_Codigo").AsInteger(),
                                  cds->FieldByName("Ano").AsInteger(), cds->FieldByName("Mes").AsInteger());
    ConsultaDlg(QPassagens.get(), 850, 400, QStringLiteral("Passagens"), QStringLiteral("Passagens compradas"));
}

TFSegmentacao* ExibirSegmentacao()
{
    auto* f = CreateForm<TFSegmentacao>(nullptr);
    f->show();
    return f;
}

void RegistrarSegmentacao()
{
    RegistrarAbridor(QStringLiteral("ExibirSegmentacao"), [] { ExibirSegmentacao(); });
}
