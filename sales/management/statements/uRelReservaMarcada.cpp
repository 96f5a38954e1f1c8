#include "uRelReservaMarcada.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyRadioDlg.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

#include <QStyle>

using namespace parametrosGestao;

TFRelReservaMarcada::TFRelReservaMarcada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelReservaMarcada"));
    setWindowTitle(QStringLiteral("Relatório de reservas marcadas"));
    resize(760, 480);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os parâmetros principais para o relatório e clique em Avançar.",
        .Rows = JuntarLinhas({
            {{.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
              .OnValidate = [this](QObject*) {
                  const QString c = edtLinha_Codigo->Text().trimmed();
                  edtLinha_Descricao->setText(c.isEmpty() ? QString() : DM->Linha_Descricao(c));
              },
              .Into = &edtLinha_Codigo},
             {.Name = "edtLinha_Descricao", .Beside = true, .ReadOnly = true, .TabStop = false,
              .Into = &edtLinha_Descricao},
             {.Name = "edtHorario", .Caption = "Horário", .Width = 7, .DataType = dtShortTime,
              .DisplayFormat = "hh:nn", .Into = &edtHorario}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtPoderConcedente_Id", .Caption = "Poder concedente",
                              .Width = 8, .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            LinhasPeriodo({.Name = "edtDataViagemInicial", .Into = &edtDataViagemInicial},
                          {.Name = "edtDataViagemFinal", .Into = &edtDataViagemFinal}),
        })});
    // clang-format on
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    dtsConsulta = FontePagina(this, "Consulta", cdsConsulta, false);
    TKywwDBNavigator* nav = nullptr;
    pagResult =
        MontarPagina(this, {.Name = "pagResult",
                            .Title = "Resultado",
                            .Subtitle = "Resultado do relatório de reservas marcadas.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsConsulta,
                            .Rows = {{.Kind = ckNavigator, .Name = "navConsulta", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdConsulta", .Into = &grdConsulta}}});
    btnExportar = BotaoNavegador(
        nav, {.Name = "btnExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton, .OnClick = [this] {
                  btnExportarClick();
              }});
    btnImprimir = BotaoNavegador(nav, {.Name = "btnImprimir",
                                       .Caption = "Imprimir",
                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                       .OnClick = [this] { btnImprimirClick(); }});
    grdConsulta->setReadOnly(true);
}

TFRelReservaMarcada::~TFRelReservaMarcada() = default;

TParametrosReservaMarcada TFRelReservaMarcada::Parametros() const
{
    TParametrosReservaMarcada p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Linha_Descricao = edtLinha_Descricao->Text();
    p.Horario = Hora(edtHorario);
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.PoderConcedente_Descricao = edtPoderConcedente_Descricao->Text();
    p.DataViagemInicial = Data(edtDataViagemInicial);
    p.DataViagemFinal = Data(edtDataViagemFinal);
    return p;
}

void TFRelReservaMarcada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (ToPage == pagResult && Assistente->activePage() == pagMestre) {
        for (TKyEdit* e : {edtLinha_Codigo, edtHorario, static_cast<TKyEdit*>(edtPoderConcedente_Id)})
            e->Validate();
        const TParametrosReservaMarcada p = Parametros();
        VerificaParametros(p);
        AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
            const TDBGridsOff desligada({{grdConsulta, dtsConsulta}});
            BuscarDados(DM->ConnectionLeitura, p, *cdsConsulta);
        });
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

void TFRelReservaMarcada::btnImprimirClick()
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(172);
    rs.setDataSet(cdsConsulta);
    rs.Execute();
}

void TFRelReservaMarcada::btnExportarClick()
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"), {QStringLiteral("Arquivo do Excel")}, tipo))
        return;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { ExportarParaExcel(*cdsConsulta, Parametros(), ArquivoReservaMarcada(pasta)); });
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

TFRelReservaMarcada* ExibirRelReservaMarcada()
{
    return ShowForm<TFRelReservaMarcada>(nullptr);
}
