/*
 * Builds and runs a two-page wizard: the first page collects search parameters, the second lists
 * the matching receivable titles with totals and commands on them. Filtro turns the controls into
 * a filter record, and Consultar checks it, fills cdsContasReceber and keeps the filter and totals
 * in FUltimo and FTotais. Painting, the payment dialog and the totals boxes then work from those
 * two, not from the parameter page. Ticks in the Selecao field choose the titles that the payment,
 * remittance and transfer commands act on. The payment and details commands, and a doubtful mark
 * that changed something, end by running Consultar again.
 */
#include "uConsRecebCtaRec.h"

#include "ContasReceber.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "RepasseConsulta.h"
#include "uBusca.h"
#include "uConsRecebCtaRecPagtoDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "uRepasseTitulos.h"
#include "uServicos.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace consRecebCtaRec {

// The %s in these texts is filled with the code typed by the user when RaiseControlErrorFmt raises
// the error against the edit concerned. The contract and invoice texts here serve the
// search-dialog path; the same wording is given to LigarCodigo as Mensagem.
const QString SResponsavelNaoCadastrado = QStringLiteral("Responsável não cadastrado ou indisponível: %s");
const QString SContratoNaoCadastrado = QStringLiteral("Contrato não cadastrado ou não disponível: %s");
const QString SFaturaNaoRegistrada = QStringLiteral("Fatura não registrada no sistema ou não disponível: %s");
const QString SSemDireitoReceber = QStringLiteral("Usuário sem permissão para recebimento de títulos.");

// The list's contract types and the value each one filters on.
const char* const STiposContrato[][2] = {
    {"Todos", ""},
    {"Passagem requisitada", "Passagem Requisitada"},
    {"Viagem especial", "Viagem Especial"},
    {"Terceiros", "Terceiros"},
    {"Venda de veículo", "Venda de Veiculo"},
    {"Vendas parceiros", "Vendas Parceiros"},
};

// Shared by the grid's painting and the legend under the totals, so a colour changed here stays
// the same in both places.
const QColor SCorRecebido(255, 255, 210);
const QColor SCorCancelamento(Qt::yellow);

// Turns a null or unassigned Variant into an empty string, which the edits show as blank and
// Filtro reads as "no name found".
QString texto(const Variant& v)
{
    return v.isNullOrUnassigned() ? QString() : v.toString();
}

} // namespace consRecebCtaRec

// The dataset and its source must exist before criarResultado runs, because that page binds its
// controls to dtsContasReceber and hooks the dataset's events. The fields are laid down here once;
// Consultar only fills the rows.
TFConsRecebCtaRec::TFConsRecebCtaRec(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsRecebCtaRec"));
    setWindowTitle(QStringLiteral("Consulta e recebimento de títulos - Contas à receber"));
    resize(1000, 660);
    cdsContasReceber = new TKyClientDataSet(this);
    cdsContasReceber->setObjectName(QStringLiteral("cdsContasReceber"));
    cdsContasReceber->Criar(CamposContasReceber());
    dtsContasReceber = new TKyDataSource(cdsContasReceber, this);
    dtsContasReceber->setObjectName(QStringLiteral("dtsContasReceber"));
    criarParametros();
    criarResultado();
}

void TFConsRecebCtaRec::criarParametros()
{
    using namespace consRecebCtaRec;
    // The combo gets just the captions, in the order of STiposContrato, so that Filtro can use the
    // item index to fetch the filter value from the same row. Sorting or inserting items in the
    // combo alone would pair captions with the wrong value.
    std::vector<const char*> tipos;
    for (const auto& t : STiposContrato)
        tipos.push_back(t[0]);
    // Builds the row of a display edit: what it shows comes from the code lookups wired in
    // ligarCodigos, not from typing. Several of these edits also tell Filtro whether the code
    // beside them was found.
    const auto leitura = [](const char* nome, const char* rotulo, int largura, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Name = nome, .Caption = rotulo, .Width = largura, .Beside = aoLado, .Into = membro});
    };
    // Builds one end of a date range. No default is given here, unlike the payment date, which
    // starts at today; a date left blank reaches the filter as an invalid QDate.
    const auto data = [](const char* nome, const char* rotulo, bool aoLado, TKywwDBDateTimePicker** membro) {
        return TKyLayoutRow{
            .Kind = ckDatePicker, .Name = nome, .Caption = rotulo, .Width = 12, .Beside = aoLado, .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários para realizar a consulta desejada.", .Rows = JuntarLinhas({
            {{.Name = "edtNumero", .Caption = "Título", .Width = 12, .Into = &edtNumero}},
            LinhasCodigoNome({.Name = "edtTipoDocumento_Id", .Caption = "Documento", .Width = 6,
                              .Beside = true, .DataType = dtInteger, .Into = &edtTipoDocumento_Id},
                             "edtTipoDocumento_Descricao", &edtTipoDocumento_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxTipoContrato", .Caption = "Tipo de contrato", .Width = 20, .Beside = true,
              .Items = tipos, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoContrato},
             {.Kind = ckDatePicker, .Name = "edtDataPagamento", .Caption = "Pagamento em:", .Width = 12,
              .Beside = true, .Default = TDateTime::today(), .Into = &edtDataPagamento}},
            LinhasCodigoNome({.Name = "edtResponsavel_Codigo", .Caption = "Responsável", .Width = 6,
                              .StrZero = 4, .Into = &edtResponsavel_Codigo},
                             "edtResponsavel_Nome", &edtResponsavel_Nome),
            LinhasCodigoNome({.Name = "edtLocalidade_Id", .Caption = "Localidade", .Width = 6,
                              .Beside = true, .DataType = dtInteger, .Into = &edtLocalidade_Id},
                             "edtLocalidade_Nome", &edtLocalidade_Nome),
            LinhasCodigoNome({.Name = "edtCliente_Id", .Caption = "Cliente", .Width = 6,
                              .DataType = dtInteger, .Into = &edtCliente_Id},
                             "edtCliente_Nome", &edtCliente_Nome),
            {leitura("edtCliente_CPFCNPJ", "CPF/CNPJ", 18, true, &edtCliente_CPFCNPJ)},
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 6,
                              .Beside = true, .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Kind = ckGroup, .Name = "grpContrato", .Caption = "Contrato", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Id", .Caption = "Id", .Width = 7, .DataType = dtInteger,
                 .Into = &edtContrato_Id},
                leitura("edtContrato_Numero", "Número", 7, true, &edtContrato_Numero),
                leitura("edtContrato_Emissao", "Data emissão", 10, true, &edtContrato_Emissao),
                leitura("edtContrato_AprovadoEm", "Data aprovação", 10, true, &edtContrato_AprovadoEm),
                leitura("edtContrato_Tipo", "Tipo", 0, true, &edtContrato_Tipo),
                leitura("edtContrato_Situacao", "Situação", 10, true, &edtContrato_Situacao),
             }},
             {.Kind = ckGroup, .Name = "grpFatura", .Caption = "Fatura", .Beside = true, .Rows = {
                {.Kind = ckComboEdit, .Name = "edtFatura_Id", .Caption = "Id", .Width = 7, .DataType = dtInteger,
                 .Into = &edtFatura_Id},
                leitura("edtFatura_Numero", "Número", 7, true, &edtFatura_Numero),
                leitura("edtFatura_Emissao", "Data emissão", 10, true, &edtFatura_Emissao),
                leitura("edtFatura_AprovadoEm", "Data aprovação", 10, true, &edtFatura_AprovadoEm),
                leitura("edtFatura_Total", "Total", 10, true, &edtFatura_Total),
                leitura("edtFatura_Situacao", "Situação", 0, true, &edtFatura_Situacao),
             }}},
            {{.Kind = ckGroup, .Name = "grpLancamento", .Caption = "Data de lançamento", .Rows = {
                data("edtLancamentoInicial", "Inicial", false, &edtLancamentoInicial),
                data("edtLancamentoFinal", "Final", true, &edtLancamentoFinal)}},
             {.Kind = ckGroup, .Name = "grpVencimento", .Caption = "Data de vencimento", .Beside = true, .Rows = {
                data("edtVencimentoInicial", "Inicial", false, &edtVencimentoInicial),
                data("edtVencimentoFinal", "Final", true, &edtVencimentoFinal)}},
             {.Kind = ckGroup, .Name = "grpRecebimento", .Caption = "Data de recebimento", .Beside = true, .Rows = {
                data("edtRecebimentoInicial", "Inicial", false, &edtRecebimentoInicial),
                data("edtRecebimentoFinal", "Final", true, &edtRecebimentoFinal)}}},
            {{.Kind = ckComboBox, .Name = "cbxSituacao", .Caption = "Situação", .Width = 14,
              .Items = {"À Receber", "Recebidos", "Todos"}, .Style = csDropDownList, .Default = 0,
              .OnChange = [this](QObject*) { cbxSituacaoChange(); }, .Into = &cbxSituacao},
             {.Kind = ckComboBox, .Name = "cbxFiltrarAReceber", .Caption = "Filtrar títulos à receber", .Width = 20,
              .Beside = true, .Items = {"Todos os títulos", "Só os dúvidosos"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxFiltrarAReceber}},
            {{.Kind = ckCheckBox, .Name = "chkCancelamentoPendente",
              .Caption = "Filtrar somente boleto bancário com cancelamento pendente de envio de remessa ao banco",
              .Into = &chkCancelamentoPendente}},
        })});
    // clang-format on
    ligarCodigos();
    // The search starts on the section of the logged-in user. Code and name are both written,
    // since Consultar tests the name, not the code, when the user is restricted to sections.
    const TKySession& s = GetSession();
    edtResponsavel_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtResponsavel_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtNumero->setAlignment(TAlignment::Right);
}

void TFConsRecebCtaRec::criarResultado()
{
    using K = TKyJvWizardButtonKind;
    // MontarPagina writes the created navigator and group box into these two pointers through
    // .Into; the buttons and the totals grid are added to them afterwards.
    TKywwDBNavigator* nav = nullptr;
    QGroupBox* grupo = nullptr;
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Títulos de contas à receber que obedecem o critério de parâmetros informados.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsContasReceber,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navLista", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdContasReceber", .Into = &grdContasReceber},
            LinhaLeitura({.Name = "edtNomeCliente", .Caption = "Cliente", .LabelPos = poLeftCenter,
                          .Into = &edtNomeCliente}),
            {.Kind = ckGroup, .Name = "grpTotalizacao", .Caption = "Totalização", .Into = &grupo},
        }});
    // clang-format on
    navTodos = nav->AddButton(QStringLiteral("navTodos"), QStringLiteral("Todos"));
    navTodos->setHint(QStringLiteral("Marcar todos"));
    navTodos->OnClick = [this](QObject*) { MarcarDesmarcar(true); };
    navNenhum = nav->AddButton(QStringLiteral("navNenhum"), QStringLiteral("Nenhum"));
    navNenhum->setHint(QStringLiteral("Desmarcar todos"));
    navNenhum->OnClick = [this](QObject*) { MarcarDesmarcar(false); };
    navAtualizar = nav->AddButton(QStringLiteral("navAtualizar"), QStringLiteral("Atualizar"));
    navAtualizar->setHint(QStringLiteral("Atualizar o conteúdo do dataset"));
    // Runs the search again from the parameter controls as they stand now, not from the filter
    // kept in FUltimo.
    navAtualizar->OnClick = [this](QObject*) { Consultar(); };
    navListaPagamento = nav->AddButton(QStringLiteral("navListaPagamento"), QStringLiteral("Receber"));
    navListaPagamento->setHint(QStringLiteral("Efetuar pagamento dos títulos selecionados"));
    navListaPagamento->OnClick = [this](QObject*) { navListaPagamentoClick(); };
    navDetalhes = nav->AddButton(QStringLiteral("navDetalhes"), QStringLiteral("Detalhes"));
    navDetalhes->OnClick = [this](QObject*) { navDetalhesClick(); };
    navDuvidoso = nav->AddButton(QStringLiteral("navDuvidoso"), QStringLiteral("Marcar/Desmarcar como duvidoso"));
    navDuvidoso->OnClick = [this](QObject*) { navDuvidosoClick(); };
    navMenu = nav->AddButton(QStringLiteral("navMenu"), QStringLiteral("Menu"));

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Creates one menu command. The member pointer is copied into the closure, so each action
    // calls its own handler long after this helper has gone out of scope.
    const auto item = [this](const char* nome, const char* texto, void (TFConsRecebCtaRec::*comando)()) {
        QAction* a = popMenu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        FEventos.Conectar(a, &QAction::triggered, this, [this, comando] { (this->*comando)(); });
        return a;
    };
    popGerarremessadeboletosCnab240 = item("popGerarremessadeboletosCnab240", "Gerar remessa de boletos cnab240",
                                           &TFConsRecebCtaRec::popGerarremessadeboletosCnab240Click);
    popGerarremessadeboletos = item("popGerarremessadeboletos", "&Gerar remessa de boletos",
                                    &TFConsRecebCtaRec::popGerarremessadeboletosClick);
    mniEnviarTituloZark =
        item("mniEnviarTituloZark", "&Enviar título ao Zark", &TFConsRecebCtaRec::mniEnviarTituloZarkClick);
    popBaixarZARK = item("popBaixarZARK", "&Baixar título no Zark", &TFConsRecebCtaRec::popBaixarZARKClick);
    // Right-aligned under the button.
    navMenu->OnClick = [this](QObject*) {
        // The button's bottom right corner in screen coordinates, moved left by the menu's width:
        // with the corner at x = 800 and a menu 220 wide, the menu opens at x = 580. The size hint
        // is used because a menu not yet shown has no final width.
        const QPoint canto = navMenu->mapToGlobal(QPoint(navMenu->width(), navMenu->height()));
        popMenu->popup(canto - QPoint(popMenu->sizeHint().width(), 0));
    };

    // Totals: two rows of four boxes under their column captions, and the legends.
    auto* totais = new QWidget(grupo);
    totais->setObjectName(QStringLiteral("pnlTotais"));
    grupo->layout()->addWidget(totais);
    auto* grade = new QGridLayout(totais);
    grade->setContentsMargins(6, 4, 6, 4);
    const QStringList colunas = {QStringLiteral("Vencidas"), QStringLiteral("À vencer"), QStringLiteral("Todas"),
                                 QStringLiteral("Selecionadas")};
    // Column c of the arrays sits in grid column c + 1, and line l in grid row l + 1, because row
    // 0 holds the captions and column 0 the "Sem juros" and "Com juros" labels. For example l = 1,
    // c = 3 makes edtComJuros3 at row 2, column 4. The array index is the one mostrarTotais uses
    // for FTotais, so the order of the captions must match the order of the totals.
    for (int c = 0; c < 4; ++c) {
        lblColuna[c] = new QLabel(colunas[c], totais);
        lblColuna[c]->setObjectName(QStringLiteral("lblColuna%1").arg(c));
        grade->addWidget(lblColuna[c], 0, c + 1);
        for (int l = 0; l < 2; ++l) {
            auto* e = new TKyEdit(totais);
            e->setObjectName(QStringLiteral("edt%1%2").arg(l == 0 ? u"SemJuros" : u"ComJuros").arg(c));
            // These boxes only show results: read-only, and out of the tab order so that the
            // keyboard goes past them.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(TAlignment::Right);
            e->setMinimumWidth(110);
            grade->addWidget(e, l + 1, c + 1);
            (l == 0 ? edtSemJuros : edtComJuros)[c] = e;
        }
    }
    edtSemJuros[0]->setStyleSheet(QStringLiteral("color: red;"));
    edtComJuros[0]->setStyleSheet(QStringLiteral("color: red;"));
    grade->addWidget(new QLabel(QStringLiteral("Sem juros"), totais), 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Com juros"), totais), 2, 0);
    auto* legendas = new QHBoxLayout;
    // Adds a colour square and its caption to the legend line, and returns the caption label so
    // that a text which changes later can be kept.
    const auto legenda = [&](const QColor& cor, const QString& texto) {
        auto* q = new QLabel(totais);
        q->setFixedSize(14, 14);
        q->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(cor.name()));
        auto* l = new QLabel(texto, totais);
        legendas->addWidget(q);
        legendas->addWidget(l);
        legendas->addSpacing(12);
        return l;
    };
    legenda(consRecebCtaRec::SCorRecebido, QStringLiteral("Títulos recebidas"));
    legenda(Qt::white, QStringLiteral("Títulos à receber"));
    // Starts with a count of zero; mostrarTotais rewrites this text with the number of pending
    // cancellations after each search.
    lblCancelamentoPendente = legenda(consRecebCtaRec::SCorCancelamento, TextoCancelamentoPendente(0));
    lblCancelamentoPendente->setObjectName(QStringLiteral("lblCancelamentoPendente"));
    legendas->addStretch(1);
    // Spans five columns, the label column and the four totals columns, so the legend does not
    // widen any of them.
    grade->addLayout(legendas, 3, 0, 1, 5);

    // Selecao is shown as a check box and stays editable, as ticking is how titles are chosen.
    // Insertion and deletion are taken away because the rows come from the search alone.
    grdContasReceber->setBooleanFields(grdContasReceber->BooleanFields() << QStringLiteral("Selecao"));
    grdContasReceber->setExOptions(grdContasReceber->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    FEventos.Ligar(grdContasReceber, &TDBGrid::OnDrawColumnCell,
                   [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
                       DataSet& d = *cdsContasReceber;
                       if (cel.row < 0 || !d.Active())
                           return;
                       // Reads the value from the row being painted instead of the current record,
                       // so painting neither moves the cursor nor shows the current title's data
                       // on every line.
                       const auto valor = [&](const char* c) {
                           return d.ViewValue(cel.row, d.FieldByName(QLatin1String(c)));
                       };
                       if (coluna.Field() && coluna.Field()->FieldName() == QLatin1String("TaxaJuro"))
                           cel.font.setBold(true);
                       // A row without an Id is not a title: it is painted white on black here,
                       // and the tick counting and MarcarDesmarcar leave it out as well.
                       if (valor("Id").isNullOrUnassigned()) {
                           cel.font.setBold(true);
                           cel.fontColor = Qt::white;
                           cel.brushColor = Qt::black;
                       } else if (!grade.ShowSelection(estado)) {
                           // The first matching case wins: overdue, then received, then
                           // cancellation pending. A received title that TituloVencido still
                           // reports as overdue therefore gets red text and not the received
                           // background. For an open title pago is an invalid QDate. The reference
                           // date is that of the last search, so changing the picker without
                           // searching does not recolour the list. Rows drawn as selected keep the
                           // selection's colours.
                           const Variant recebido = valor("DataRecebimento");
                           const Variant vencimento = valor("DataVencimento");
                           const QDate pago = recebido.isNullOrUnassigned() ? QDate() : recebido.toDateTime().toQDate();
                           if (!vencimento.isNullOrUnassigned()
                               && TituloVencido(vencimento.toDateTime().toQDate(), valor("Carencia").toInt(), pago,
                                                FUltimo.DataPagamento))
                               cel.fontColor = Qt::red;
                           else if (pago.isValid())
                               cel.brushColor = consRecebCtaRec::SCorRecebido;
                           else if (valor("TemCancelamento").toInt() == 1)
                               cel.brushColor = consRecebCtaRec::SCorCancelamento;
                       }
                       // Must come last: it paints the cell with the font and colours set above.
                       grade.DefaultDrawColumnCell(cel, coluna, estado);
                   });
    // Keeps the client's name and the caption of the payment button in step with the current row.
    FEventos.Conectar(dtsContasReceber, &DataSource::dataChange, this, [this](Field*) { atualizarLinha(); });

    // The selection's totals follow each tick, one row at a time: the mark as the edit found it
    // against the mark posted.
    FEventos.Ligar(cdsContasReceber->AfterEdit,
                   [this](DataSet& d) { FSelecaoAntes = d.FieldByName(QStringLiteral("Selecao")).AsBoolean(); });
    // Only a real change of the mark on a title, made by hand in a loaded list, alters the totals.
    // Posts made while the list is being filled, or by MarcarDesmarcar, are left out, since those
    // paths work out the totals for the whole list themselves. Ticking a title with Valor 100.00
    // and Total 103.50 passes true and both amounts to AlterarSelecionadas; unticking passes false
    // with the same two.
    FEventos.Ligar(cdsContasReceber->AfterPost, [this](DataSet& d) {
        const bool marcado = d.FieldByName(QStringLiteral("Selecao")).AsBoolean();
        if (eMarcandoDesmarcando || !FListaCarregada || marcado == FSelecaoAntes
            || d.FieldByName(QStringLiteral("Id")).IsNull())
            return;
        // Remembers the posted mark, so that a further post with the same mark is not counted a
        // second time.
        FSelecaoAntes = marcado;
        AlterarSelecionadas(FTotais, marcado, d.FieldByName(QStringLiteral("Valor")).AsCurrency(),
                            d.FieldByName(QStringLiteral("Total")).AsCurrency());
        mostrarTotais();
    });

    // Permissions are read once, while the form is built. cbxSituacaoChange later sets navDuvidoso
    // again, and for that must ask for its permission anew.
    navListaPagamento->setEnabled(DM->ActionList.Permitido("actReceberContas"));
    // The details button follows the main window's menu item for the receivables form: without a
    // main window, without that item, or with the item disabled, the button is disabled too.
    navDetalhes->setEnabled(FPrincipal && FPrincipal->ItemMenu(QStringLiteral("mniCadContaReceber"))
                            && FPrincipal->ItemMenu(QStringLiteral("mniCadContaReceber"))->isEnabled());
    VincularServico<IExibirContaReceber>(navDetalhes);
    navDuvidoso->setEnabled(DM->ActionList.Permitido("actTituloDuvidoso"));
    popGerarremessadeboletos->setEnabled(DM->ActionList.Permitido("actGerarRemessa"));
    popBaixarZARK->setEnabled(DM->ActionList.Permitido("actBaixarTituloZark"));
    VincularServico<IRemessaBoletos>(popGerarremessadeboletos, SRemessaCnab400Credisis);
    VincularServico<IRemessaBoletos>(popGerarremessadeboletosCnab240, SRemessaCnab240);
}

// Reads the parameter page into a filter without changing anything. A document type, locality,
// client, company, contract or invoice code counts only if the lookup filled its companion edit: a
// locality 12 whose name is blank goes in as 0. The responsible section is the exception, passed
// as typed, with its name checked in Consultar.
TFiltroContasReceber TFConsRecebCtaRec::Filtro() const
{
    TFiltroContasReceber f;
    f.Numero = edtNumero->Text().trimmed();
    f.TipoDocumento_Id = edtTipoDocumento_Descricao->Text().isEmpty() ? 0 : edtTipoDocumento_Id->AsInteger();
    f.TipoContrato = QString::fromUtf8(consRecebCtaRec::STiposContrato[std::max(cbxTipoContrato->ItemIndex(), 0)][1]);
    const TDateTime pagamento = edtDataPagamento->Date();
    f.DataPagamento = pagamento.isZero() ? QDate() : pagamento.toQDate();
    f.Responsavel_Codigo = edtResponsavel_Codigo->Text().trimmed();
    f.Localidade_Id = edtLocalidade_Nome->Text().isEmpty() ? 0 : edtLocalidade_Id->AsInteger();
    f.Cliente_Id = edtCliente_Nome->Text().isEmpty() ? 0 : edtCliente_Id->AsInteger();
    f.Empresa_Codigo = edtEmpresa_Nome->Text().isEmpty() ? QString() : edtEmpresa_Codigo->Text().trimmed();
    f.Contrato_Id = edtContrato_Numero->Text().isEmpty() ? 0 : edtContrato_Id->AsInteger();
    f.Fatura_Id = edtFatura_Numero->Text().isEmpty() ? 0 : edtFatura_Id->AsInteger();
    // A blank picker gives a zero date, which would otherwise become a real calendar day; it is
    // passed on as an invalid QDate instead.
    const auto dia = [](const TKywwDBDateTimePicker* e) {
        const TDateTime d = e->Date();
        return d.isZero() ? QDate() : d.toQDate();
    };
    f.LancamentoInicial = dia(edtLancamentoInicial);
    f.LancamentoFinal = dia(edtLancamentoFinal);
    f.VencimentoInicial = dia(edtVencimentoInicial);
    f.VencimentoFinal = dia(edtVencimentoFinal);
    f.RecebimentoInicial = dia(edtRecebimentoInicial);
    f.RecebimentoFinal = dia(edtRecebimentoFinal);
    // Anything other than index 1 or 2, including no selection at all, means titles still to be
    // received.
    f.Situacao = cbxSituacao->ItemIndex() == 1   ? TSituacaoConsulta::Recebidos
                 : cbxSituacao->ItemIndex() == 2 ? TSituacaoConsulta::Todos
                                                 : TSituacaoConsulta::AReceber;
    f.SoDuvidosos = cbxFiltrarAReceber->ItemIndex() == 1;
    f.SoCancelamentoPendente = chkCancelamentoPendente->isChecked();
    f.DiasDuvidoso = GetParametro().AsInteger(QStringLiteral("DiasVencimentoTituloDuvidoso"));
    // A piece of SQL condition limiting the titles to the user's sectors, written for the column
    // that holds the title's responsible section.
    f.FiltroSetor = DM->FiltroSetor(QStringLiteral("ContaReceber.Seccionamento_Id_Responsavel"));
    return f;
}

void TFConsRecebCtaRec::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base class runs, because ToPage is passed by reference and the base may
    // change it. The search runs only when moving from the parameters to the results, so going
    // back does not query.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagResultado;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Consultar();
}

// Works in three stages: validate, load, then publish. The filter and totals go into locals first,
// and FUltimo and FTotais are replaced only once the load has succeeded and found titles.
void TFConsRecebCtaRec::Consultar()
{
    // A user restricted to sections must have a section whose name was found; others may leave it
    // blank. The error is tied to the code edit.
    if (edtResponsavel_Nome->Text().isEmpty() && DM->RestringirSetor())
        RaiseControlErrorFmt(edtResponsavel_Codigo, consRecebCtaRec::SResponsavelNaoCadastrado,
                             {edtResponsavel_Codigo->Text()});
    const TFiltroContasReceber f = Filtro();
    ConferirFiltroContasReceber(f);
    // Only the first two captions depend on the situation searched for; "Todas" and "Selecionadas"
    // stay as they were created.
    const std::array<QString, 2> rotulos = RotulosTotais(f.Situacao);
    lblColuna[0]->setText(rotulos[0]);
    lblColuna[1]->setText(rotulos[1]);
    TTotaisContasReceber totais;
    {
        // This block ends the wait dialog and gives the controls back to the grid before any
        // message below is raised, and does so as well when the load throws.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Gerando títulos de contas à receber"));
        // Cleared before loading so that the AfterPost handler ignores rows posted during the
        // fill. It stays false if the load fails or finds nothing, and ticks then leave the totals
        // alone.
        FListaCarregada = false;
        const DisabledControls quieto(*cdsContasReceber);
        totais = CarregarContasReceber(DM->Connection, f, *cdsContasReceber);
    }
    if (totais.Registros == 0)
        RaiseError(SMsgTituloNaoEncontrado);
    // From here on the list, its colours and the payment dialog share the payment date this search
    // was made with.
    FUltimo = f;
    FTotais = totais;
    FListaCarregada = true;
    cdsContasReceber->First();
    mostrarTotais();
    atualizarLinha();
}

void TFConsRecebCtaRec::mostrarTotais()
{
    // Index 0 to 3 follows the columns built in criarResultado; FTotais is the single source, so
    // whoever changes it has to call this method for the boxes to follow.
    for (int c = 0; c < 4; ++c) {
        edtSemJuros[c]->setText(FormatCurr(QStringLiteral("#,##0.00"), FTotais.SemJuros[std::size_t(c)]));
        edtComJuros[c]->setText(FormatCurr(QStringLiteral("#,##0.00"), FTotais.ComJuros[std::size_t(c)]));
    }
    lblCancelamentoPendente->setText(TextoCancelamentoPendente(FTotais.Cancelamentos));
}

void TFConsRecebCtaRec::atualizarLinha()
{
    DataSet& d = *cdsContasReceber;
    // Also called with a closed or empty dataset, where reading a field would be wrong; the name
    // is then blank and the caption falls back to "Receber".
    const bool linha = d.Active() && !d.IsEmpty();
    edtNomeCliente->setText(linha ? d.FieldByName(QStringLiteral("NomeCliente")).AsString() : QString());
    // A receipt date marks the title as already received, and the same button then offers to
    // consult instead of receive.
    const bool pago = linha && !d.FieldByName(QStringLiteral("DataRecebimento")).IsNull();
    navListaPagamento->setCaption(pago ? QStringLiteral("Consultar") : QStringLiteral("Receber"));
}

// Ticks or unticks all titles in the list and recounts the selection once at the end, instead of
// adjusting the totals at every row.
void TFConsRecebCtaRec::MarcarDesmarcar(bool Marcar)
{
    DataSet& d = *cdsContasReceber;
    if (!d.Active())
        return;
    // Settles an edit still open in the grid before the flag is raised, so that the loop starts
    // from a dataset in browse mode.
    d.CheckBrowseMode();
    eMarcandoDesmarcando = true;
    {
        // Keeps the grid still during the walk and brings the cursor back to the user's row when
        // the block ends.
        const DisabledControls quieto(d, DisabledControls::RestoreCursor);
        Field& selecao = d.FieldByName(QStringLiteral("Selecao"));
        const Field& id = d.FieldByName(QStringLiteral("Id"));
        try {
            for (d.First(); !d.Eof(); d.Next()) {
                if (id.IsNull() || selecao.AsBoolean() == Marcar)
                    continue;
                d.Edit();
                selecao.setAsBoolean(Marcar);
                d.Post();
            }
        } catch (...) {
            // The flag must be lowered on failure too, or later ticks by hand would no longer
            // reach the totals.
            eMarcandoDesmarcando = false;
            throw;
        }
    }
    eMarcandoDesmarcando = false;
    if (FListaCarregada) {
        // AfterPost skipped these rows, so the selected count and amounts are rebuilt here from
        // the dataset's marks.
        RecontarSelecionadas(FTotais, d);
        mostrarTotais();
    }
}

void TFConsRecebCtaRec::navListaPagamentoClick()
{
    // A tick not yet posted would be missing from the titles gathered next, so the open edit is
    // settled first. The other commands that read the ticks do the same.
    cdsContasReceber->CheckBrowseMode();
    // With no title to act on the command ends quietly, before the permission is even looked at.
    const TTitulosReceber t = TitulosParaReceber(*cdsContasReceber);
    if (t.Ids.isEmpty())
        return;
    if (!DM->ActionList.Permitido("actReceberContas"))
        RaiseError(consRecebCtaRec::SSemDireitoReceber);
    // The dialog gets the date of the last search, to which the listed amounts belong, not the
    // picker's present value. Its result is not examined: the list is reloaded whether or not
    // something was received.
    ExecutarConsRecebCtaRecPagtoDlg(t.Ids, t.Total, FUltimo.DataPagamento);
    Consultar();
}

void TFConsRecebCtaRec::navDetalhesClick()
{
    DataSet& d = *cdsContasReceber;
    // The action works on the current row, not on the ticked ones, and needs a title with an Id; a
    // row without one gives the same message as an empty search.
    if (!d.Active() || d.IsEmpty() || d.FieldByName(QStringLiteral("Id")).IsNull())
        RaiseError(SMsgTituloNaoEncontrado);
    const int id = d.FieldByName(QStringLiteral("Id")).AsInteger();
    // The other form is opened through a service with an SQL condition, for example
    // "ContaReceber.Id = 481". The list is reloaded afterwards, since the title may have been
    // changed there.
    TServico<IExibirContaReceber>::Obter().Exibir(QStringLiteral("ContaReceber.Id = ") + QString::number(id), false);
    Consultar();
}

void TFConsRecebCtaRec::navDuvidosoClick()
{
    cdsContasReceber->CheckBrowseMode();
    // The list is reloaded only if at least one title was changed; otherwise the rows, the ticks
    // and the cursor stay as they are.
    if (AlternarDuvidoso(DM->Connection, *cdsContasReceber) > 0)
        Consultar();
}

// Common path of both remittance commands: Nome picks which registered IRemessaBoletos service
// receives the titles gathered from the list.
void TFConsRecebCtaRec::remessa(const QString& Nome)
{
    cdsContasReceber->CheckBrowseMode();
    TServico<IRemessaBoletos>::Obter(Nome).GerarRemessa(this, TitulosRemessa(*cdsContasReceber));
}

void TFConsRecebCtaRec::popGerarremessadeboletosClick()
{
    DM->ActionList.VerificarPermissao("actGerarRemessa");
    // Holds the index of the chosen option, starting on the first. Cancelling the dialog leaves
    // without a message, index 1 ends in the error below, and index 0 goes on to the remittance.
    int escolha = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo de remessa"),
                                   {QStringLiteral("&Remessa Credisis"), QStringLiteral("&Remessa Bradesco")}, escolha))
        return;
    if (escolha == 1)
        RaiseError(QStringLiteral("Recurso não disponível!\rNão estamos mais gerando boletos para este banco."));
    remessa(SRemessaCnab400Credisis);
}

void TFConsRecebCtaRec::popGerarremessadeboletosCnab240Click()
{
    remessa(SRemessaCnab240);
}

// Sends the ticked titles and reports in two steps: first the list of failures, then a summary
// built from the number sent and the failures, shown only if there is a text. The inner block
// closes the wait dialog before either appears.
void TFConsRecebCtaRec::mniEnviarTituloZarkClick()
{
    cdsContasReceber->CheckBrowseMode();
    const QList<int> ids = TitulosSelecionados(*cdsContasReceber);
    std::vector<TFalhaRepasse> falhas;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema atualiza os dados no contas a receber..."));
        falhas = EnviarTitulosConsultados(*DM, ids);
    }
    MostrarFalhasRepasse(falhas);
    const QString resultado = ResultadoRepasse(int(ids.size()), falhas);
    if (!resultado.isEmpty())
        InfoMsg(resultado);
}

// Follows the same steps as mniEnviarTituloZarkClick, but asks for its permission first and passes
// on the name of the logged-in user with the titles.
void TFConsRecebCtaRec::popBaixarZARKClick()
{
    DM->ActionList.VerificarPermissao("actBaixarTituloZark");
    cdsContasReceber->CheckBrowseMode();
    const QList<int> ids = TitulosSelecionados(*cdsContasReceber);
    std::vector<TFalhaRepasse> falhas;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema atualiza os dados no contas a receber..."));
        falhas = BaixarTitulosFinanceiro(*DM, ids, GetSession().GetAsString(QStringLiteral("Usuario_Nome")));
    }
    MostrarFalhasRepasse(falhas);
    const QString resultado = ResultadoRepasse(int(ids.size()), falhas);
    if (!resultado.isEmpty())
        InfoMsg(resultado);
}

// Ties each code edit to its companion edits. Consulta or Procurar resolves a typed code, Buscar
// opens the search dialog and returns nullopt when nothing is chosen, and the texts returned go to
// the listed edits in the same order, so the columns and the edit lists must be changed together.
void TFConsRecebCtaRec::ligarCodigos()
{
    using namespace consRecebCtaRec;
    // Null dates, such as an approval that has not happened, become blank text. The contract and
    // invoice lambdas capture this helper by value because they are kept beyond the end of this
    // method.
    const auto data = [](const Field& f) {
        return f.IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
    };
    // Types without a description are left out, as Filtro takes an empty description to mean that
    // no type was given.
    LigarCodigo(edtTipoDocumento_Id, {edtTipoDocumento_Descricao},
                {.Consulta = "SELECT Descricao FROM TipoDocumento WHERE Id = :Codigo AND Descricao IS NOT NULL",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TTipoDocumento t;
                     if (!GetBusca().TipoDocumento(t, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Id, {t.Descricao}};
                 },
                 .Mensagem = "Tipo de documento não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // A typed code is held to the user's sections, as the search is.
    LigarCodigo(edtResponsavel_Codigo, {edtResponsavel_Nome}, ligacaoCodigo::Seccionamento(true));
    // The lookup gives back a text even when no name came from the query, so an unknown locality
    // leaves the name blank instead of being reported as missing; Filtro then passes 0 for it.
    LigarCodigo(
        edtLocalidade_Id, {edtLocalidade_Nome},
        {.Procurar =
             [](const Variant& Id) {
                 return std::optional<QStringList>(QStringList{texto(KyScalar(
                     DM->Connection, QStringLiteral("SELECT Nome FROM Localidade WHERE Id = :Id"), {{"Id", Id}}))});
             },
         .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
             TLocalidade l;
             if (!GetBusca().Localidade(l))
                 return std::nullopt;
             return TKyEscolhaCodigo{l.Id, {l.Nome}};
         }});
    // Only people flagged as clients are found. Pessoa.Tipo decides which joined table supplies
    // the document, CPF for "Fisica" and CNPJ for the rest, so one column serves the single
    // CPF/CNPJ edit.
    LigarCodigo(edtCliente_Id, {edtCliente_Nome, edtCliente_CPFCNPJ},
                {.Consulta = "SELECT Pessoa.Nome, IF(Pessoa.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ)"
                             " FROM Pessoa"
                             " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                             " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id"
                             " WHERE Pessoa.Id = :Codigo AND Pessoa.eCliente = 1",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TCliente c;
                     if (!GetBusca().Cliente(c, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{c.Id, {c.Nome, c.CPF_CNPJ}};
                 },
                 .Mensagem = "Cliente não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // The company's full name, not its usual one.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                ligacaoCodigo::EmpresaNomeCompleto("Empresa não cadastrada ou indisponível: %s"));

    // A contract among the user's sectors: its number, dates, type and situation, and its client
    // into the client's edits (which an emptied contract leaves as they are).
    const auto contrato = [data](const Variant& Id) -> std::optional<QStringList> {
        // The sector condition is joined with AND only when there is one, as an empty one would
        // leave the SQL ending in a bare AND. A contract outside the user's sectors is thus
        // treated exactly like one that does not exist.
        const QString filtro = DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel"));
        const auto q = KyOpenQuery(
            DM->Connection,
            QStringLiteral("SELECT Contrato.Numero, Contrato.Emissao, Contrato.AprovadoEm, Contrato.TipoContrato,"
                           " Contrato.StatusContrato, Contrato.Pessoa_Id_Cliente, UPPER(Cliente.Nome)"
                           " FROM Contrato LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                           " WHERE Contrato.Id = :Id")
                + (filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro),
            {{"Id", Id}});
        if (q->IsEmpty())
            return std::nullopt;
        // Seven columns for five edits: 0 to 4 fill the contract's edits, while 5 and 6, the
        // client's id and name, are there for Achado below. Adding a column in front of them would
        // shift the indexes used there.
        return QStringList{q->FieldAt(0).AsString(), data(q->FieldAt(1)),      data(q->FieldAt(2)),
                           q->FieldAt(3).AsString(), q->FieldAt(4).AsString(), q->FieldAt(5).AsString(),
                           q->FieldAt(6).AsString()};
    };
    LigarCodigo(
        edtContrato_Id,
        {edtContrato_Numero, edtContrato_Emissao, edtContrato_AprovadoEm, edtContrato_Tipo, edtContrato_Situacao},
        {.Procurar = contrato,
         .Buscar = [this, contrato]() -> std::optional<TKyEscolhaCodigo> {
             TContrato c;
             if (!GetBusca().Contrato(c))
                 return std::nullopt;
             // A contract picked in the search dialog is read again through the same query as a
             // typed one, so the sector restriction holds on both paths and the columns come out
             // in the same format.
             const std::optional<QStringList> colunas = contrato(c.Id);
             if (!colunas)
                 RaiseControlErrorFmt(edtContrato_Id, SContratoNaoCadastrado, {edtContrato_Id->Text().trimmed()});
             return TKyEscolhaCodigo{c.Id, *colunas};
         },
         .Mensagem = "Contrato não cadastrado ou não disponível: %s",
         .Achado =
             [this](const QStringList& Colunas) {
                 // QStringList::value gives an empty string for a missing column, so both an
                 // emptied contract and one without a client end here and leave the client's edits
                 // untouched.
                 if (Colunas.value(5).isEmpty())
                     return;
                 edtCliente_Id->setText(Colunas[5]);
                 edtCliente_Nome->setText(Colunas.value(6));
             }});

    // An approved invoice: its number, dates, total and situation.
    const auto fatura = [data](const Variant& Id) -> std::optional<QStringList> {
        // An invoice in any other status counts as not found, both when its id is typed and when
        // it is picked in the dialog.
        const auto q = KyOpenQuery(DM->Connection,
                                   QStringLiteral("SELECT Numero, DataFatura, AprovadoEm, ValorTotal, StatusFatura"
                                                  " FROM Fatura WHERE Id = :Id AND StatusFatura = 'Aprovada'"),
                                   {{"Id", Id}});
        if (q->IsEmpty())
            return std::nullopt;
        return QStringList{q->FieldAt(0).AsString(), data(q->FieldAt(1)), data(q->FieldAt(2)),
                           FormatCurr(QStringLiteral("#,##0.00"), q->FieldAt(3).AsCurrency()),
                           q->FieldAt(4).AsString()};
    };
    LigarCodigo(edtFatura_Id,
                {edtFatura_Numero, edtFatura_Emissao, edtFatura_AprovadoEm, edtFatura_Total, edtFatura_Situacao},
                {.Procurar = fatura,
                 .Buscar = [this, fatura]() -> std::optional<TKyEscolhaCodigo> {
                     TFatura f;
                     if (!GetBusca().Fatura(f, QStringLiteral("Fatura.StatusFatura = 'Aprovada'")))
                         return std::nullopt;
                     // The dialog supplies only the id; the five texts come from the same query as
                     // for a typed one, with blank null dates and a total of 1234.5 shown with
                     // thousands separator and two decimals.
                     const std::optional<QStringList> colunas = fatura(f.Id);
                     if (!colunas)
                         RaiseControlErrorFmt(edtFatura_Id, SFaturaNaoRegistrada, {edtFatura_Id->Text().trimmed()});
                     return TKyEscolhaCodigo{f.Id, *colunas};
                 },
                 .Mensagem = "Fatura não registrada no sistema ou não disponível: %s"});
}

void TFConsRecebCtaRec::cbxSituacaoChange()
{
    const bool aReceber = cbxSituacao->ItemIndex() == 0;
    if (!aReceber)
        cbxFiltrarAReceber->setItemIndex(0);
    cbxFiltrarAReceber->setEnabled(aReceber);
    // Both conditions are needed: the situation alone would enable the button for a user without
    // the permission.
    navDuvidoso->setEnabled(aReceber && DM->ActionList.Permitido("actTituloDuvidoso"));
}

TFConsRecebCtaRec* ExibirConsRecebCtaRec()
{
    return ShowForm<TFConsRecebCtaRec>(nullptr);
}
