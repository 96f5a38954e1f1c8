/*
 * Collects the filters of the sales comparison in a wizard, runs it and shows the result in a
 * coloured grid that can be printed. The pages are the parameters, the agencies and the result;
 * each move between them first checks what the page being left must provide. Parametros() is the
 * single place where the controls become a parameter set, and preparing, checking, loading and
 * printing all call it afresh. The dataset cdsDemo carries the result from the load to the grid
 * and the print.
 */
#include "uLigarCodigo.h"
#include "uCargaDemonstrativo.h"
#include "uRelDemoVendaPassagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"

#include <QDate>
#include <QPushButton>
#include <QSet>

using namespace parametrosGestao;

// Controls reach their members through .Into while the pages are built, so limits, lookups and
// grid colours are set afterwards. The data source is made before the result page that takes it as
// .Source.
TFRelDemoVendaPassagem::TFRelDemoVendaPassagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelDemoVendaPassagem"));
    setWindowTitle(QStringLiteral("Comparativo das vendas de passagens"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Imprimir"));
    const int ano = QDate::currentDate().year();
    // Months are listed from January without a blank entry, because Parametros() turns the list
    // position into the month number by adding 1.
    const auto mes = [](const char* nome, const char* rotulo, TKyComboBox** into, bool beside) {
        return TKyLayoutRow{.Kind = ckComboBox,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 12,
                            .Beside = beside,
                            .Items = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                                      "Setembro", "Outubro", "Novembro", "Dezembro"},
                            .Style = csDropDownList,
                            .Default = 0,
                            .Into = into};
    };
    // Options start ticked, so an untouched form counts requisitioned and returned tickets and
    // applies fees, tolls and discounts in the revenue.
    const auto opcao = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool beside) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Default = true, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar a comparação.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo}, "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8,
                              .StrZero = 5, .Into = &edtLinha_Codigo}, "edtLinha_Descricao", &edtLinha_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo da linha", .Width = 12,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Into = &cbxLinha_Tipo}},
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período de venda  ", .Stretch = 0, .Rows = {
                mes("cbxMesInicial", "Mês inicial", &cbxMesInicial, false),
                mes("cbxMesFinal", "Mês final", &cbxMesFinal, true),
                {.Kind = ckSpinEdit, .Name = "cbxAnoAtual", .Caption = "Ano atual", .Width = 8, .Beside = true,
                 .Default = ano, .Into = &cbxAnoAtual},
                {.Kind = ckSpinEdit, .Name = "cbxAnoAnterior", .Caption = "Comparar com ano anterior", .Width = 8,
                 .Beside = true, .Default = ano - 1, .Into = &cbxAnoAnterior}}}},
            {{.Kind = ckGroup, .Name = "grpOpcionais", .Caption = "  Opcionais  ", .Stretch = 0, .Rows = {
                opcao("chkPassagemRequisitada", "Passagem requisitada", &chkPassagemRequisitada, false),
                opcao("chkPassagemDevolvida", "Passagem devolvida", &chkPassagemDevolvida, true),
                opcao("chkTaxaEmbarque", "Taxa de embarque", &chkTaxaEmbarque, true),
                opcao("chkDescontos", "Descontos", &chkDescontos, true),
                opcao("chkPedagio", "Pedágio", &chkPedagio, true)}},
             {.Kind = ckRadioGroup, .Name = "grpComparacao", .Caption = "  Comparar  ", .Beside = true,
              .Items = {"Por quantidade", "Por receita"}, .Default = 0, .Columns = 2, .Into = &grpComparacao}},
        })});
    // clang-format on
    cbxAnoAtual->setMinValue(2006);
    // In 2024 the current year may go from 2006 to 2024 and the earlier one from 2005 to 2023. The
    // limits do not relate the two boxes to each other: 2015 against 2020 can still be chosen and
    // is refused later by the period check.
    cbxAnoAtual->setMaxValue(ano);
    cbxAnoAtual->setValue(ano);
    cbxAnoAnterior->setMinValue(2005);
    cbxAnoAnterior->setMaxValue(ano - 1);
    cbxAnoAnterior->setValue(ano - 1);
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());

    Agencias = new TPaginaAgencias(this, VarianteRelDemoVendaPassagem);
    pagAgenciaEmitente = Agencias->pagAgencias;

    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    pagDemonstrativo =
        MontarPagina(this, {.Name = "pagDemonstrativo",
                            .Title = "Demonstrativo",
                            .Subtitle = "Resultado comparativo de venda de passagem por grupo de agência.",
                            .Source = dtsDemo,
                            .Rows = {{.Kind = ckGrid, .Name = "grdDemo", .Into = &grdDemo}}});
    grdDemo->setReadOnly(true);
    // The row's kind is read from the dataset's current record, by the same descriptions the load
    // writes. The percentage test comes last, so a negative value turns red on agency and total
    // rows alike.
    grdDemo->OnGetColor = [this](TKyDBGrid&, const Field& campo, QColor& fundo, QColor& texto) {
        const QString d = cdsDemo->FieldByName("Descricao").AsString();
        if (d.compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0) {
            texto = Qt::red;
            fundo = QColor(192, 192, 192);
        } else if (d.compare(QLatin1String("TOTAL GERAL"), Qt::CaseInsensitive) == 0) {
            fundo = QColor(192, 220, 192);
        }
        if (campo.FieldName() == QLatin1String("PercDiferenca") && campo.AsFloat() < 0)
            texto = Qt::red;
    };
    // The flag is set before the print starts, so it already holds if printing throws.
    pagDemonstrativo->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        pagDemonstrativoFinishButtonClick();
    };
}

TFRelDemoVendaPassagem::~TFRelDemoVendaPassagem() = default;

// Gives the grid its columns before any load, using the starting values of the controls:
// quantities, for this year and the last.
void TFRelDemoVendaPassagem::FormCreate()
{
    TFBaseAssMap::FormCreate();
    PrepararComparativoVenda(*cdsDemo, Parametros());
}

// Const for the form, but not free of effects: it walks the agency dataset and leaves its cursor
// at the end. Empty company and line codes are kept as they are, and the query takes them as no
// filter.
TParametrosComparativoVenda TFRelDemoVendaPassagem::Parametros() const
{
    TParametrosComparativoVenda p;
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.Empresa_Nome = edtEmpresa_Nome->Text();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Linha_Descricao = edtLinha_Descricao->Text();
    p.Linha_Tipo = cbxLinha_Tipo->Text();
    p.MesInicial = cbxMesInicial->ItemIndex() + 1;
    p.MesFinal = cbxMesFinal->ItemIndex() + 1;
    p.AnoAtual = cbxAnoAtual->Value();
    p.AnoAnterior = cbxAnoAnterior->Value();
    p.PassRequisitada = chkPassagemRequisitada->isChecked();
    p.PassDevolvida = chkPassagemDevolvida->isChecked();
    p.TaxaEmbarque = chkTaxaEmbarque->isChecked();
    p.Descontos = chkDescontos->isChecked();
    p.Pedagio = chkPedagio->isChecked();
    p.PorReceita = grpComparacao->ItemIndex() == 1;
    // The list may not be open yet, as when the form is being created; both id lists then stay
    // empty.
    if (Agencias && Agencias->cdsAgenciaEmitente->Active()) {
        TKyClientDataSet& l = *Agencias->cdsAgenciaEmitente;
        // Settles a row still being edited before the cursor moves through the list.
        l.CheckBrowseMode();
        QSet<int> grupos;
        for (l.First(); !l.Eof(); l.Next()) {
            p.Agencias << l.FieldByName("Id").AsInteger();
            const int g = l.FieldByName("Grupo_Id").AsInteger();
            // The set keeps each group once, in the order of first appearance: rows of groups 3, 3
            // and 1 give 3, 1. Agency ids are taken row by row, and a repeated one changes nothing
            // inside the query's IN.
            if (!grupos.contains(g)) {
                grupos.insert(g);
                p.Grupos << g;
            }
        }
    }
    return p;
}

// The page being left is read before the base call and the target after it, since the base
// receives ToPage by reference. Either may be null, and then there is nothing to check.
void TFRelDemoVendaPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!de || !ToPage)
        return;
    if (de == pagMestre && ToPage != pagMestre) {
        // The line code is validated before the registration check, which compares it with the
        // description box that the lookup fills.
        edtLinha_Codigo->Validate();
        ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao,
                         QStringLiteral("Linha não cadastrada ou indisponível: %s"));
        // The outer test asks whether there is a failure at all; the inner bool tells which. True
        // points to the current year, false to the initial month.
        if (const auto falha = VerificarPeriodoComparativo(Parametros()))
            RaiseControlError(*falha ? static_cast<QWidget*>(cbxAnoAtual) : static_cast<QWidget*>(cbxMesInicial),
                              QStringLiteral("Período inválido."));
    }
    // Going back to the parameters is allowed without agencies; any other way out of the page
    // needs at least one.
    if (de == pagAgenciaEmitente && ToPage != pagMestre && Agencias->Ids().isEmpty())
        RaiseError(QStringLiteral("É necessário informar um grupo de agências emitentes."));
    // The comparison runs on each arrival at the result page, so changed filters take effect after
    // going back and forward again.
    if (ToPage == pagDemonstrativo) {
        AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
            // Lives until the end of the lambda, so it covers the whole load and is released even
            // if the load throws.
            const DisabledControls quieto(*cdsDemo);
            ProcessarComparativoVenda(*cdsDemo, DM->ConnectionLeitura, Parametros());
        });
    }
}

// With no rows there is nothing to print and the click has no effect. If the print throws, the
// lines after it are skipped and no preview opens.
void TFRelDemoVendaPassagem::pagDemonstrativoFinishButtonClick()
{
    if (cdsDemo->IsEmpty())
        return;
    ImprimirComparativoVenda(RD, *cdsDemo, Parametros());
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    ShowTextJobPreview(RD, opcoes, this);
}

TFRelDemoVendaPassagem* ExibirRelDemoVendaPassagem()
{
    return ShowForm<TFRelDemoVendaPassagem>(nullptr);
}

void RegistrarRelDemoVendaPassagem()
{
    // The text is the name under which the opener is registered, so it must match what callers
    // use; the form pointer it returns is dropped here.
    RegistrarAbridor(QStringLiteral("ExibirRelDemoVendaPassagem"), [] { ExibirRelDemoVendaPassagem(); });
}
