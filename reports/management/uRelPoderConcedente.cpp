/*
 * Offers a wizard that filters departures by granting authority, line, company and period, and
 * shows them in one of two layouts. The analytic layout is generated into the client dataset
 * cdsMestre, while the synthetic one is a query owned through QMestre; dtsMestre points to
 * whichever was loaded last. Moving from the parameter page to the result page validates the
 * codes, builds the parameters and runs the load. The export then walks the dataset behind the
 * grid and recognises the layout by comparing pointers, so the load has to keep QMestre and
 * dtsMestre in step.
 */
#include "uRelPoderConcedente.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFileDlg.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "PoderConcedente.h"
#include "XlsWriter.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

using namespace parametrosGestao;
using K = TKyJvWizardButtonKind;

// Builds the parameter page, links the three codes to their lookups, then builds the result page.
// The controls have to exist before LigarCodigo receives their pointers, and cdsMestre has to be
// set by FontePagina before it is dereferenced at the end.
TFRelPoderConcedente::TFRelPoderConcedente(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPoderConcedente"));
    setWindowTitle(QStringLiteral("Relatório poder concedente"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros para realizar busca de viagens por poder concedente.",
        .Rows = JuntarLinhas({
            LinhasPeriodo({.Name = "edtDataIni", .Into = &edtDataIni}, {.Name = "edtDataFim", .Into = &edtDataFim}),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtPoder_Id", .Caption = "Poder concedente", .Width = 8,
                              .DataType = dtInteger, .Into = &edtPoder_Id},
                             "edtPoder_Descricao", &edtPoder_Descricao),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8,
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            {{.Kind = ckEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 6, .Into = &edtHorario}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Descricao", &edtEmpresa_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Items = {"", "Ida", "Volta"},
              .Style = csDropDownList, .Default = 0, .Into = &cbxSentido}},
            {{.Kind = ckRadioGroup, .Name = "rdgRelatorio", .Caption = "Tipo de relatório ", .Stretch = 0,
              .Items = {"Analítico", "Sintético"}, .Default = 0, .Into = &rdgRelatorio},
             {.Kind = ckRadioGroup, .Name = "rdgPass", .Caption = " Passagens ", .Stretch = 0, .Beside = true,
              .Items = {"Origem / Destino", "Embarque / Desembarque"}, .Default = 0, .Into = &rdgPass}},
        })});
    // clang-format on
    edtLinha_Descricao->setLabelCaption(QStringLiteral("Itinerário"));
    // This code is an integer field, hence %d in its message where the line and company messages
    // use %s.
    LigarCodigo(edtPoder_Id, {edtPoder_Descricao},
                {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::PoderConcedente(),
                 .Mensagem = "Poder concedente não cadastrado ou indisponível: %d",
                 .Conexao = &DM->Connection});
    // The description is composed from the two ends of the line, for example "A X B" for origin A
    // and destination B. Both joins are inner, so a line lacking either section returns no row and
    // is treated like a code that was not found.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Consulta = "SELECT CONCAT(Origem.Nome, ' X ', Destino.Nome) FROM Linha"
                             " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                             " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                             " WHERE Linha.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Seccionamento não disponível na linha: %s",
                 .Conexao = &DM->Connection});
    // PessoaEmpresa holds the company code but not the name, which is why the lookup goes on to
    // Pessoa for NomeUsual.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Descricao},
                {.Consulta = "SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id ="
                             " PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Empresa(),
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});

    // cdsMestre is passed here while still null and comes back pointing to the dataset used for
    // the analytic layout.
    dtsMestre = FontePagina(this, "Mestre", cdsMestre, false);
    pagRelatorio = MontarPagina(
        this, {.Name = "pagRelatorio",
               .Title = "Relatório",
               .Subtitle = "Resultado do relatório de poder concedente.",
               .Source = dtsMestre,
               .Rows = {{.Kind = ckNavigator, .Name = "NavResultado", .Buttons = {nbsCustom}, .Into = &NavResultado},
                        {.Kind = ckGrid, .Name = "Grid", .Into = &Grid}}});
    btnExportar = BotaoNavegador(NavResultado, {.Name = "btnExportar",
                                                .Caption = "Exportar",
                                                .Icon = QStyle::SP_DialogSaveButton,
                                                .TextBeside = true,
                                                .OnClick = [this] { btnExportarClick(); }});
    Grid->setReadOnly(true);
    // Done once here, ahead of any load; GerarPoderConcedenteAnalitico later receives this same
    // prepared dataset.
    PrepararPoderConcedenteAnalitico(*cdsMestre);
}

TFRelPoderConcedente::~TFRelPoderConcedente() = default;

// Runs the report on the single step from the parameter page to the result page; other page
// changes get only the base handling. An exception thrown here leaves before the load starts.
void TFRelPoderConcedente::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Remembers the page being left before the base handler runs, for the comparison below.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de != pagMestre || ToPage != pagRelatorio)
        return;
    // Runs the lookup of the three codes now, so that the values read below have passed it.
    for (TKyComboEdit* e : {edtPoder_Id, edtLinha_Codigo, edtEmpresa_Codigo})
        e->Validate();
    // Item 0 is the analytic layout, and that one needs a line or a company: with both empty it is
    // refused, while the synthetic layout accepts the same input.
    const bool analitico = rdgRelatorio->ItemIndex() == 0;
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (analitico && linha.isEmpty() && edtEmpresa_Codigo->Text().trimmed().isEmpty())
        throw Exception(QStringLiteral("Parâmetros insuficientes para esta operação."));
    // The chosen line's id, read when the report runs.
    const int linha_Id = linha.isEmpty()
                             ? 0
                             : KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM Linha WHERE Codigo = :Codigo"),
                                        {{"Codigo", linha}})
                                   .toInt();
    // Trimmed texts go in as typed, and an empty one stays an empty string; a missing line is id
    // 0. Item 1 of rdgPass selects boarding and alighting. OrdemVolta is set by the text "Volta"
    // alone, so the blank choice and "Ida" both give false.
    const TParametrosPoderConcedente p{.DataInicial = Data(edtDataIni),
                                       .DataFinal = Data(edtDataFim),
                                       .PoderConcedente_Id = edtPoder_Id->Text().trimmed(),
                                       .Linha_Id = linha_Id,
                                       .Horario = edtHorario->Text().trimmed(),
                                       .Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
                                       .EmbarqueDesembarque = rdgPass->ItemIndex() == 1,
                                       .OrdemVolta = cbxSentido->Text() == QLatin1String("Volta")};
    // Detached before loading, since both branches destroy or replace the query that dtsMestre may
    // still point to.
    dtsMestre->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        if (analitico) {
            // Releases an earlier synthetic query. It also leaves QMestre null, so the pointer
            // comparison in ExportarParaExcel cannot match while the analytic dataset is shown.
            QMestre.reset();
            GerarPoderConcedenteAnalitico(*cdsMestre, DM->Connection, p);
        } else {
            QMestre = AbrirPoderConcedenteSintetico(DM->Connection, p);
        }
    });
    // The cast gives both branches of the conditional the common type DataSet*.
    dtsMestre->setDataSet(analitico ? static_cast<DataSet*>(cdsMestre) : QMestre.get());
}

// Asks for the format and then the folder; cancelling either dialog ends the export before
// anything is written. An exception from the writing step skips the success message.
void TFRelPoderConcedente::btnExportarClick()
{
    int opcao = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"), {QStringLiteral("Arquivo do Excel")}, opcao))
        return;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    // The file name is fixed and is joined without a separator, so pasta has to end with one.
    ExportarParaExcel(pasta + QStringLiteral("Relatório poder concedente.xls"));
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

// Writes a title in row 0, the headings in row 2 and the records from row 3 on, counting from 0.
// The records come from the dataset currently attached to dtsMestre, not from the present state of
// the parameter controls.
void TFRelPoderConcedente::ExportarParaExcel(const QString& NomeArquivo)
{
    DataSet* dados = dtsMestre->DataSet();
    if (!dados)
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // Tells the layouts apart by the object shown instead of by rdgRelatorio, which the user may
    // have changed since the load.
    const bool sintetico = dados == QMestre.get();
    // The headings match the cells by position only: 2 text columns, 15 from inteiros and 4 from
    // moedas make 21. Adding or moving a column means changing this list, the matching field list
    // and the 21 in the two loops together.
    static const char* const titulos[] = {"Prefixo",
                                          "Linha",
                                          "Viagens ida",
                                          "Viagens volta",
                                          "Lugares ida",
                                          "Lugares volta",
                                          "Passageiros ida",
                                          "Passageiros volta",
                                          "Deficientes ida",
                                          "Deficientes volta",
                                          "Idosos 100% ida",
                                          "Idosos 100% volta",
                                          "Idosos 50% ida",
                                          "Idosos 50% volta",
                                          "Piso I",
                                          "Piso II",
                                          "Piso III",
                                          "Receita ida",
                                          "Receita volta",
                                          "Receita média ida",
                                          "Receita média volta"};
    // The order of the names is the order of the columns. These 15 fields fill columns 2 to 16, so
    // QtdViagem_Ida falls under "Viagens ida" and KmTotal_LeitoNatural under "Piso III".
    static const char* const inteiros[] = {"QtdViagem_Ida",          "QtdViagem_Volta",     "QtdLugar_Ida",
                                           "QtdLugar_Volta",         "QtdPassageiro_Ida",   "QtdPassageiro_Volta",
                                           "QtdDeficiente_Ida",      "QtdDeficiente_Volta", "QtdIdosoGratuito_Ida",
                                           "QtdIdosoGratuito_Volta", "QtdIdosoParcial_Ida", "QtdIdosoParcial_Volta",
                                           "KmTotal_Asfalto",        "KmTotal_Implantado",  "KmTotal_LeitoNatural"};
    // Continues where inteiros stops, filling columns 17 to 20 with two decimals.
    static const char* const moedas[] = {"ReceitaFaturamento_Ida", "ReceitaFaturamento_Volta", "ReceitaKmMedia_Ida",
                                         "ReceitaKmMedia_Volta"};
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    {
        // The export moves the cursor of the dataset the grid is showing, so quieto covers the
        // whole walk. The inner block makes its destructor run before the final First().
        const DisabledControls quieto(*dados);
        XlsWriter xls(QStringLiteral("Plan1"));
        xls.setPageSetup({.landscape = true, .paperSize = 9, .margins = 0, .centerFooter = QStringLiteral("&P")});
        XlsCellStyle titulo;
        titulo.fontPoints = 12;
        xls.writeText(0, 0, QStringLiteral("RELATÓRIO PODER CONCEDENTE"), titulo);
        for (int c = 0; c < 21; ++c)
            xls.writeText(2, c, QString::fromUtf8(titulos[c]));
        int linha = 3;
        for (dados->First(); !dados->Eof(); dados->Next(), ++linha) {
            // The first column is the one field whose name differs between the layouts:
            // Linha_Prefixo in the synthetic one and Linha in the analytic one. The remaining
            // names must exist in both.
            xls.writeText(linha, 0, dados->FieldByName(sintetico ? "Linha_Prefixo" : "Linha").AsString());
            xls.writeText(linha, 1, dados->FieldByName("Trecho").AsString());
            // Columns 0 and 1 are already written; c then runs on through both loops, so the
            // second starts at 2 + 15 = 17.
            int c = 2;
            for (const char* f : inteiros)
                xls.writeNumber(linha, c++, double(dados->FieldByName(f).AsInteger()), QStringLiteral("0"));
            // An empty figure is 0.
            for (const char* f : moedas)
                xls.writeNumber(linha, c++, dados->FieldByName(f).AsCurrency().toDouble(), QStringLiteral("#,##0.00"));
        }
        // Column 1 holds the route text and gets width 40, the others 14.
        for (int c = 0; c < 21; ++c)
            xls.setColumnWidth(c, c == 1 ? 40 : 14);
        xls.save(NomeArquivo);
    }
    // The walk ended past the last record, so the cursor goes back to the first one for the grid.
    dados->First();
}

TFRelPoderConcedente* ExibirRelPoderConcedente()
{
    return ShowForm<TFRelPoderConcedente>(nullptr);
}

// Stores an opener under this name without creating a form; the form appears when the stored
// function is called.
void RegistrarRelPoderConcedente()
{
    RegistrarAbridor(QStringLiteral("ExibirRelPoderConcedente"), [] { ExibirRelPoderConcedente(); });
}
