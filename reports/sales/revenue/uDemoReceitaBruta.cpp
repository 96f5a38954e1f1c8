/*
 * Runs the statement as a wizard: sale period and filters, agencies, lines, then a grid with the
 * result. Each step forward checks the page being left, and entering the last page gathers the
 * parameters and computes the figures. Stepping back with lines listed discards both the lines and
 * the result, so figures are not shown for parameters changed since. The pages share the line
 * list, its schedules and the statement dataset, which also drives the bold and coloured total
 * rows. The Finish button exports the grid.
 */
#include "uDemoReceitaBruta.h"

#include "DataModule.h"
#include "Exception.h"
#include "GridExport.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyGridExport.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "ListasSelecao.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uPaginaGrupoLinha.h"

#include <QDate>
#include <QDir>
#include <QPushButton>

using namespace parametrosGestao;

TFDemoReceitaBruta::TFDemoReceitaBruta(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoReceitaBruta"));
    setWindowTitle(QStringLiteral("Demonstrativo de receita bruta e quantitativo de passagens emitidas"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Exportar..."));
    const int ano = QDate::currentDate().year();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período de venda  ", .Stretch = 0,
              .Rows = LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                                    {.Name = "edtDataFinal", .Into = &edtDataFinal})},
             {.Kind = ckGroup, .Name = "grpAnoComparacao", .Caption = "  Ano de comparação  ", .Stretch = 0,
              .Beside = true, .Rows = {
                {.Kind = ckSpinEdit, .Name = "cbxAnoAnterior",
                 .Caption = "Comparar com o mesmo período de venda deste ano", .Width = 8, .Default = ano - 1,
                 .Into = &cbxAnoAnterior}}}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtPoderConcedente_Id", .Caption = "Poder concedente",
                              .Width = 8, .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo da linha", .Width = 12,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Into = &cbxLinha_Tipo},
             {.Kind = ckComboBox, .Name = "cbxViagem_Sentido", .Caption = "Sentido da viagem", .Width = 12,
              .Beside = true, .Items = {"", "Norte", "Sul"}, .Style = csDropDownList, .Into = &cbxViagem_Sentido}},
        })});
    // clang-format on
    cbxAnoAnterior->setMinValue(2005);
    // The current year is never offered: opened in 2024, the field runs from 2005 to 2023. This
    // alone does not make the year fit an older period, so CalcularDemonstrativo checks it against
    // the dates.
    cbxAnoAnterior->setMaxValue(ano - 1);
    cbxAnoAnterior->setValue(ano - 1);
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao},
                ligacaoCodigo::PoderConcedente("Poder concedente não cadastrado ou indisponível: %s"));

    // The form keeps its own pointers to the pages and datasets that these two helpers create, and
    // the page-change handlers work through them.
    Agencias = new TPaginaAgencias(this, VarianteDemoReceitaBruta);
    pagGrupoAgencia = Agencias->pagAgencias;
    Linhas = new TPaginaGrupoLinha(this, {.Horarios = true, .Titulo = "Linhas"});
    pagGrupoLinha = Linhas->pagGrupoLinha;
    cdsGrupoLinha = Linhas->cdsGrupoLinha;
    cdsHorarioPorLinha = Linhas->cdsHorarioPorLinha;

    // Made before the page below, which takes it as its source.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    // clang-format off
    pagDemonstrativo = MontarPagina(this, {.Name = "pagDemonstrativo", .Title = "Demonstrativo",
        .Subtitle = "Demonstrativo de receita bruta e quantitativo de passagens emitidas.", .Source = dtsDemo,
        .Rows = {{.Kind = ckGrid, .Name = "GridDemo", .Into = &GridDemo}}});
    // clang-format on
    GridDemo->setReadOnly(true);
    // Judges by the current record of cdsDemo, not by the field passed in. Kind 1 marks group
    // totals; the grand total has kind 2 like the blank rows, so it is known by its description
    // and the text must match the one that ProcessarDemoReceitaBruta writes.
    GridDemo->OnGetFont = [this](TKyDBGrid&, const Field&, QFont& fonte) {
        if (cdsDemo->FieldByName("Quebra_Grupo").AsInteger() == 1
            || cdsDemo->FieldByName("Linha_Descricao")
                       .AsString()
                       .compare(QLatin1String("TOTAL GERAL"), Qt::CaseInsensitive)
                   == 0)
            fonte.setBold(true);
    };
    GridDemo->OnGetColor = [this](TKyDBGrid&, const Field&, QColor& fundo, QColor& texto) {
        if (cdsDemo->FieldByName("Linha_Descricao")
                .AsString()
                .compare(QLatin1String("TOTAL GERAL"), Qt::CaseInsensitive)
            == 0) {
            fundo = Qt::black;
            texto = Qt::white;
        }
    };
    // parar is set before the export starts, so it holds even if the user cancels a dialog or the
    // export throws.
    pagDemonstrativo->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        pagDemonstrativoFinishButtonClick();
    };

    // The desktop's work area, at most 1120 by 600, centred; a fixed border.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CentrarNaAreaDeTrabalho(this);
}

TFDemoReceitaBruta::~TFDemoReceitaBruta() = default;

// Gives the statement its fields while it is still empty, so that the IsEmpty tests and the grid
// have a dataset to work on before the first calculation.
void TFDemoReceitaBruta::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupoLinha, {cdsGrupoLinha}, {paPost});
    PrepararDemoReceitaBruta(*cdsDemo);
}

// Checks the page being left and raises on the first fault, which keeps the wizard where it is.
// Both dates must be filled in before they are compared. The comparison year is not checked here
// but in CalcularDemonstrativo.
void TFDemoReceitaBruta::ValidarParametros()
{
    WizardPage* de = Assistente->activePage();
    if (de == pagMestre) {
        ExigirPreenchido(edtDataInicial);
        ExigirPreenchido(edtDataFinal);
        if (const auto erro = VerificarPeriodoReceitaBruta({Data(edtDataInicial), Data(edtDataFinal)}))
            RaiseControlError(edtDataInicial->Editor(), *erro);
        edtPoderConcedente_Id->Validate();
    } else if (de == pagGrupoLinha) {
        cdsGrupoLinha->CheckBrowseMode();
    }
}

// Tells forward from back by the position of the pages. The checks and the calculation run before
// the page changes, so an exception from either stops the move.
void TFDemoReceitaBruta::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // There may be no active page yet, and the base method receives ToPage by reference and may
    // change it.
    if (!de || !ToPage)
        return;
    if (Assistente->indexOf(de) < Assistente->indexOf(ToPage)) {
        ValidarParametros();
        if (ToPage != pagDemonstrativo)
            return;
        // A line still being edited is settled first, so that it counts in the test for an empty
        // list.
        cdsGrupoLinha->CheckBrowseMode();
        if (cdsGrupoLinha->IsEmpty()) {
            InfoMsg(QStringLiteral("Nenhum grupo de linha informado!\rO relatório será processado para todas as "
                                   "linhas com receita."));
            AdicionarLinhasComReceita(*cdsGrupoLinha, DM->ConnectionLeitura);
        }
        // Figures already present are kept, so whatever changes the parameters must empty cdsDemo
        // first.
        if (cdsDemo->IsEmpty())
            CalcularDemonstrativo();
    } else if (!cdsGrupoLinha->IsEmpty()) {
        // Any step back with lines listed comes here, not just one from the statement. It also
        // removes lines that were added because none had been chosen, which would otherwise look
        // like the user's choice next time.
        Linhas->Esvaziar();
        cdsDemo->EmptyDataSet();
    }
}

// On a parameter page the old statement is dropped, because going forward computes only when
// cdsDemo is empty.
void TFDemoReceitaBruta::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    WizardPage* p = Assistente->activePage();
    if ((p == pagMestre || p == pagGrupoAgencia || p == pagGrupoLinha) && !cdsGrupoLinha->IsEmpty()) {
        cdsGrupoLinha->First();
        if (!cdsDemo->IsEmpty())
            cdsDemo->EmptyDataSet();
    }
}

// Collects the input of all pages. Although const, it walks the line list and resets the range of
// the schedules.
TParametrosReceitaBruta TFDemoReceitaBruta::Parametros() const
{
    TParametrosReceitaBruta p;
    p.Periodo = {Data(edtDataInicial), Data(edtDataFinal)};
    p.AnoComparacao = cbxAnoAnterior->Value();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // A blank field becomes 0, which the query takes as no filter; the empty texts of the other
    // fields work the same way.
    p.PoderConcedente_Id = edtPoderConcedente_Id->Text().trimmed().isEmpty() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Linha_Tipo = cbxLinha_Tipo->Text();
    p.Viagem_Sentido = cbxViagem_Sentido->Text();
    p.Agencias = Agencias->Ids();
    p.Linhas = LinhasReceitaBruta(*cdsGrupoLinha, HorariosLista(*cdsHorarioPorLinha));
    // The schedules shown are the current line's again.
    cdsHorarioPorLinha->SetRange({cdsGrupoLinha->IsEmpty() ? Variant(0) : cdsGrupoLinha->FieldByName("Id").Value()});
    return p;
}

// The year is checked before the progress window opens, so its message is not covered. The bar has
// one step per listed line, but the query runs before the first step, so it stands still while the
// sales are read. The exception of a cancelled step passes through here and leaves the statement
// empty.
void TFDemoReceitaBruta::CalcularDemonstrativo()
{
    const TParametrosReceitaBruta p = Parametros();
    if (const auto erro = VerificarAnoReceitaBruta(p.Periodo, p.AnoComparacao))
        RaiseControlError(cbxAnoAnterior, *erro);
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    progresso.setMax(int(p.Linhas.size()));
    progresso.setShowElapsedTime(false);
    progresso.Show();
    const DisabledControls quieto(*cdsDemo);
    ProcessarDemoReceitaBruta(*cdsDemo, DM->ConnectionLeitura, p, [&] { progresso.StepIt(true); });
}

void TFDemoReceitaBruta::Exportar(const QString& Arquivo)
{
    // A title such as "Ano principal", line break, "Tarifa" is exported as "Ano principal Tarifa".
    GridExportSource fonte = KyGridExportSource(*GridDemo);
    // The two-line titles of the grid on one line.
    if (fonte.columns)
        for (GridExportColumn& c : *fonte.columns)
            c.caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // "Arquivo do Excel" is the SYLK spreadsheet text, under its ".xls" name.
    const bool html = GridExportFormatOf(Arquivo) == GridExportFormat::Html;
    // The format is passed explicitly: a name not recognised as HTML is written as SYLK.
    KyExportarArquivo(fonte, Arquivo, html ? GridExportFormat::Html : GridExportFormat::Sylk, true);
}

// Cancelling either dialog ends without writing a file. Choice 0 gives Demonstrativo.xls and
// choice 1 Demonstrativo.html in the chosen folder, and Exportar takes the format from that
// extension.
void TFDemoReceitaBruta::pagDemonstrativoFinishButtonClick()
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"),
                                   {QStringLiteral("Arquivo do Excel"), QStringLiteral("Página em HTML")}, tipo))
        return;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    Exportar(QDir(pasta).filePath(QStringLiteral("Demonstrativo")
                                  + (tipo == 1 ? QStringLiteral(".html") : QStringLiteral(".xls"))));
}

TFDemoReceitaBruta* ExibirDemoReceitaBruta()
{
    return ShowForm<TFDemoReceitaBruta>(nullptr);
}

// Makes the form available to openers by name; the pointer to the new form is not used there.
void RegistrarDemoReceitaBruta()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoReceitaBruta"), [] { ExibirDemoReceitaBruta(); });
}
