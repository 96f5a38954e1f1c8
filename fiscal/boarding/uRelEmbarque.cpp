/*
 * Builds a wizard with one parameter page and two result pages, each showing a summary grid over a
 * detail grid. Leaving the parameter page for a result page runs one load that fills both results,
 * so switching between them needs no new query. The summaries and details are derived from the
 * datasets held in FResultado, and the details are rebuilt whenever the current summary row
 * changes. Page index 0 (Motorista) and 1 (Linha) selects the same slot in each of the arrays for
 * sources, grids and datasets.
 */
#include "uRelEmbarque.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

TFRelEmbarque::TFRelEmbarque(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelEmbarque"));
    setWindowTitle(QStringLiteral("Relatório de embarques"));
    resize(760, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros para realizar busca de Embarques por viagens.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Default = TDateTime::today(), .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Default = TDateTime::today(), .Into = &edtDataFinal}},
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
                                .Codigo = {.MaxLength = 5, .OnValidate = [this](QObject*) {
                                    // An empty code is accepted and just leaves the description
                                    // blank. The description is cleared before the lookup, so a
                                    // code that fails does not keep the text of the line typed
                                    // before it. Both joins are inner, so a line whose origin or
                                    // destination section is missing is reported just like an
                                    // unknown code.
                                    const QString c = edtLinha_Codigo->Text().trimmed();
                                    edtLinha_Descricao->setText(QString());
                                    if (c.isEmpty())
                                        return;
                                    const Variant d = KyScalar(DM->ConnectionLeitura, QStringLiteral(
                                        "SELECT CONCAT(Origem.Nome, ' X ', Destino.Nome) FROM Linha"
                                        " JOIN Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                                        " JOIN Seccionamento Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                                        " WHERE Linha.Codigo = :Codigo"), {{"Codigo", c}});
                                    if (d.isNullOrUnassigned())
                                        RaiseControlErrorFmt(edtLinha_Codigo->Editor(),
                                                             QStringLiteral("Seccionamento não disponível na linha: %s"),
                                                             {Variant(c)});
                                    edtLinha_Descricao->setText(d.toString());
                                }},
                                .Horario = {.Name = "edtHorario", .Into = &edtHorario},
                                .Sentido = &cbxSentido}),
            {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSentido}},
        })});
    // clang-format on
    MontarResultado(0, "pagMotorista", "Motorista", "Resultado da busca agrupado por motorista.");
    MontarResultado(1, "pagLinha", "Linha", "Resultado da busca agrupado por Linha.");
    // Page 0 is the parameter page, so these indexes depend on the order of the calls above:
    // result slot 0 is wizard page 1 and slot 1 is page 2.
    pagMotorista = Assistente->page(1);
    pagLinha = Assistente->page(2);
}

// Defaulted here, where KyDBClient.h is included, so the unique_ptr members can destroy a complete
// dataset type.
TFRelEmbarque::~TFRelEmbarque() = default;

void TFRelEmbarque::MontarResultado(int Pagina, const char* Nome, const char* Titulo, const char* Subtitulo)
{
    using K = TKyJvWizardButtonKind;
    dtsResumo[Pagina] = new TKyDataSource(nullptr, this);
    dtsResumo[Pagina]->setAutoEdit(false);
    dtsDetalhe[Pagina] = new TKyDataSource(nullptr, this);
    dtsDetalhe[Pagina]->setAutoEdit(false);
    // The page takes plain char pointers, so the composed names, such as grdResumoMotorista, are
    // kept in FNomes as long as the form lives. A deque does not move its earlier elements on
    // push_back, so adding the second page's names leaves the first page's in place.
    const QByteArray resumo = QByteArray("grdResumo") + Titulo, detalhe = QByteArray("grdDetalhe") + Titulo;
    FNomes.push_back(resumo);
    FNomes.push_back(detalhe);
    MontarPagina(this, {.Name = Nome,
                        .Title = Titulo,
                        .Subtitle = Subtitulo,
                        .VisibleButtons = {K::Back, K::Next, K::Cancel},
                        .EnabledButtons = {K::Back, K::Next, K::Cancel},
                        .Rows = {{.Kind = ckGrid,
                                  .Name = FNomes[FNomes.size() - 2].constData(),
                                  .Source = dtsResumo[Pagina],
                                  .Into = &grdResumo[Pagina]},
                                 {.Kind = ckLabel, .Caption = "Embarques"},
                                 {.Kind = ckGrid,
                                  .Name = FNomes.back().constData(),
                                  .Lines = 8,
                                  .Source = dtsDetalhe[Pagina],
                                  .Into = &grdDetalhe[Pagina]}}});
    // The grids exist only once MontarPagina has filled the Into pointers, so this has to follow
    // it.
    for (TKyDBGrid* g : {grdResumo[Pagina], grdDetalhe[Pagina]})
        g->setReadOnly(true);
}

TParametrosEmbarques TFRelEmbarque::Parametros() const
{
    // Sentido is the combo position: 0 blank, 1 Ida, 2 Volta. With nothing selected the index is
    // negative and qMax turns it into 0, the same as blank.
    TParametrosEmbarques p{.DataInicial = edtDataInicial->Date(),
                           .DataFinal = edtDataFinal->Date(),
                           .Linha_Codigo = edtLinha_Codigo->Text().trimmed(),
                           .Sentido = qMax(0, cbxSentido->ItemIndex())};
    // Horario keeps its default when the field is empty, so a typed midnight stays distinct from
    // no time at all.
    if (!edtHorario->IsNull())
        p.Horario = Variant(edtHorario->AsTime());
    return p;
}

void TFRelEmbarque::Carregar()
{
    // Checks the line code before the wait dialog opens, so an error raised there stops the load
    // before any query.
    edtLinha_Codigo->Validate();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg& espera) {
        FResultado = CarregarEmbarques(DM->ConnectionLeitura, Parametros());
        espera.Show(QStringLiteral("Aguarde enquanto o sistema gera os arquivos..."));
        for (int i = 0; i < 2; ++i) {
            // The source lets go of the old summary first, because the assignment to FResumo
            // destroys it.
            dtsResumo[i]->setDataSet(nullptr);
            FResumo[i] = ResumoEmbarques(*FResultado.Resumo, i == 0);
            // The handler captures i by value, since it is called long after the loop has ended.
            FResumo[i]->AfterScroll = [this, i](DataSet&) { Acompanhar(i); };
            dtsResumo[i]->setDataSet(FResumo[i].get());
            FResumo[i]->First();
            // Called explicitly so the detail matches the first row whether or not First() fires
            // AfterScroll, and so an empty summary also clears the detail grid.
            Acompanhar(i);
        }
    });
}

// Rebuilds the detail of one page for its current summary row, working from the loaded FResultado
// without using the connection. The source is detached before the old detail is destroyed, and
// with no summary row it stays detached.
void TFRelEmbarque::Acompanhar(int Pagina)
{
    dtsDetalhe[Pagina]->setDataSet(nullptr);
    if (!FResumo[Pagina] || FResumo[Pagina]->IsEmpty()) {
        FDetalhe[Pagina].reset();
        return;
    }
    FDetalhe[Pagina] = DetalhesDoResumo(*FResultado.Detalhes, *FResumo[Pagina], Pagina == 0);
    dtsDetalhe[Pagina]->setDataSet(FDetalhe[Pagina].get());
}

void TFRelEmbarque::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class runs, while ToPage is tested afterwards,
    // because the base receives it by reference and may redirect it. Going back from Linha to
    // Motorista does not reload; going through the parameter page does.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    const bool resultado = ToPage == pagMotorista || ToPage == pagLinha;
    if (resultado && daPagina == pagMestre)
        Carregar();
}

TFRelEmbarque* ExibirRelEmbarque()
{
    return ShowForm<TFRelEmbarque>(nullptr);
}
