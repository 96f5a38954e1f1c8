/*
 * Builds and runs the form that registers sale payment-method rules: the rule itself, its
 * agencies, its credit-card instalments, its sale-date frequencies and its situation notes. The
 * constructor creates the pages and datasets, FormCreate links pages to datasets, and Preparar
 * describes the fields, hooks the events and opens the master, in that order. FCiclo carries the
 * life cycle and FListas the agency list, both working on this form. The payment form of the
 * current row steers the rest: each change of row, state or form runs HabilitarPaginas and
 * AtualizarCamposForma, which open or close the card page and the fields that apply.
 */
#include "uCadRegraFormaPagamentoVenda.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "RegrasFormaPagamento.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"
#include "Wizard.h"

#include <QAction>

TFCadRegraFormaPagamentoVenda::TFCadRegraFormaPagamentoVenda(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadRegraFormaPagamentoVenda"));
    setWindowTitle(QStringLiteral("Regras para forma de pagamento de vendas"));
    resize(900, 600);
    // FCiclo comes first because FListas receives it, and both are used further down to create
    // pages.
    FCiclo = new TCicloRegra(this, VariacaoFormaPagamento());
    FListas = new TListasRegra(this, FCiclo);
    // Picking another payment form has to refresh the pages and the fields at once, without
    // waiting for the save. The handler is attached before pagCartaoCredito is built, which is one
    // reason HabilitarPaginas tests that pointer.
    const auto forma = [this](QObject*) {
        HabilitarPaginas();
        AtualizarCamposForma();
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de regras para forma de pagamento de vendas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboBox, .Name = "cbxForma", .Field = "Forma", .Caption = "Forma de pagamento", .Width = 20,
             .Items = {"Dinheiro", "Cartão de crédito", "Cartão de débito", "PIX", "Carteira digital"},
             .Style = csDropDownList, .OnChange = forma, .Into = &cbxForma},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 14, .Beside = true,
             .Items = {"Acréscimo", "Desconto"}, .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckComboBox, .Name = "cbxTipoJuros", .Field = "TipoJuros", .Caption = "Tipo de juros", .Width = 14,
             .Beside = true, .Items = {"Simples", "Composto"}, .Style = csDropDownList, .Into = &cbxTipoJuros},
            {.Kind = ckEdit, .Name = "edtValorMinimoParcela", .Field = "ValorMinimoParcela",
             .Caption = "Valor mínimo da parcela", .Width = 14, .Into = &edtValorMinimoParcela},
            {.Kind = ckEdit, .Name = "edtValorDesconto", .Field = "ValorDesconto", .Caption = "Desconto", .Width = 14,
             .Beside = true, .Into = &edtValorDesconto},
            {.Kind = ckGroup, .Name = "grpPlataformas", .Caption = "  Plataformas (canais de venda)  ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkPlataformaTramela", .Field = "PlataformaTramela",
                 .Caption = "Tramela", .Into = &chkPlataformaTramela},
                {.Kind = ckCheckBox, .Name = "chkPlataformaEcommerce", .Field = "PlataformaEcommerce",
                 .Caption = "E-Commerce", .Beside = true, .Into = &chkPlataformaEcommerce},
                {.Kind = ckCheckBox, .Name = "chkPlataformaOrvitaParceiros", .Field = "PlataformaOrvitaParceiros",
                 .Caption = "Orvita Parceiros", .Beside = true, .Into = &chkPlataformaOrvitaParceiros},
            }},
            {.Kind = ckGroup, .Name = "grpOperacoes", .Caption = "Operações", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkOperacaoVenda", .Field = "OperacaoVenda", .Caption = "Venda",
                 .Into = &chkOperacaoVenda},
                {.Kind = ckCheckBox, .Name = "chkOperacaoSubstituicao", .Field = "OperacaoSubstituicao",
                 .Caption = "Substituição", .Beside = true, .Into = &chkOperacaoSubstituicao},
                {.Kind = ckCheckBox, .Name = "chkOperacaoRemarcacao", .Field = "OperacaoRemarcacao",
                 .Caption = "Remarcação", .Beside = true, .Into = &chkOperacaoRemarcacao},
                {.Kind = ckCheckBox, .Name = "chkOperacaoExcessoBagagem", .Field = "OperacaoExcessoBagagem",
                 .Caption = "Excesso de bagagem", .Beside = true, .Into = &chkOperacaoExcessoBagagem},
            }},
            {.Kind = ckGroup, .Name = "grpVigenciaHorario", .Caption = "  Vigência por horário (Opcional)  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtHoraVigenciaInicial", .Field = "HoraVigenciaInicial",
                 .Caption = "Horário inicial", .Width = 8, .Into = &edtHoraVigenciaInicial},
                {.Kind = ckEdit, .Name = "edtHoraVigenciaFinal", .Field = "HoraVigenciaFinal",
                 .Caption = "Horário final", .Width = 8, .Beside = true, .Into = &edtHoraVigenciaFinal},
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Rules are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);
    // The type follows the payment form; it is never chosen.
    cbxTipo->setEnabled(false);
    // These two start disabled to agree with the default form, "Dinheiro"; AtualizarCamposForma
    // turns them on when the row's form is credit card.
    cbxTipoJuros->setEnabled(false);
    edtValorMinimoParcela->setEnabled(false);

    // Agencia keeps the address of the list FListas returns, and the three buttons below are
    // created for that same list. FormCreate later reaches it again through Listas() to link its
    // page.
    Agencia = &FListas->Criar({.Item = TItemLista::Agencia,
                               .Tabela = "FormaPagamentoSeccionamento",
                               .Titulo = "Agência",
                               .Subtitulo = "Cadastro e manutenção de agências para forma de pagamento de vendas.",
                               .Duplicado = true});
    navAgenciaUF = FListas->CriarBotaoUF(*Agencia, "navAgenciaUF", "UF");
    navAgenciaGrupo = FListas->CriarBotaoGrupo(*Agencia, "navAgenciaGrupo");
    navAgenciaLimpar = FListas->CriarBotaoLimpar(*Agencia, "navAgenciaLimpar");

    // The detail has to exist before its page, since the page description reads dtsCartaoCredito
    // as its source. FormaPagamento_Id is the column that ties an instalment to its rule.
    dsCartaoCredito = CriarDetalhe("dsCartaoCredito", dtsCartaoCredito, QStringLiteral("FormaPagamento_Id"));
    // clang-format off
    pagCartaoCredito = MontarPagina(this, {.Name = "pagCartaoCredito", .Title = "Cartão de crédito",
        .Subtitle = "Cadastro e manutenção de regras para cartão de crédito.", .Source = dtsCartaoCredito,
        .Rows = {{.Kind = ckNavigator, .Name = "navCartaoCredito",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navCartaoCredito},
                 {.Kind = ckGrid, .Name = "grdCartaoCredito", .Into = &grdCartaoCredito}}});
    // clang-format on
    FCiclo->CriarPaginaFrequencia(
        false, "Frequência",
        "Cadastro e manutenção da frequência por data de venda para forma de pagamento de vendas.");
    // The notes dataset belongs to FCiclo, so DescreverSituacao and FormCreate reach it through
    // that object and not through a member of this form.
    FCiclo->CriarPaginaSituacao("Situação", "Situação para a regra da forma de pagamento de vendas.");
    FCiclo->CriarMenu();
}

void TFCadRegraFormaPagamentoVenda::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The main page is linked for posting only: dsMestre is opened by Preparar and has to stay
    // open whatever page is shown, as the details depend on its current row.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TListasRegra::TLista& l : FListas->Listas())
        FPageLinks->Add(l.Pagina, {l.DS}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagCartaoCredito, {dsCartaoCredito}, {paOpen, paClose, paPost});
    // The constructor must already have created the frequency page, because its result is used
    // here directly. The page carries two datasets, the frequencies and their validity periods,
    // and both are opened, closed and posted with it.
    TCicloRegra::TFrequencias* f = FCiclo->FrequenciasVenda();
    FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // No paPost here: leaving the situation page is not linked to saving a note.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    // Comes after the links so that they are in place when Preparar opens the master and its
    // events start to fire.
    Preparar();
    AtualizarCamposForma();
}

int TFCadRegraFormaPagamentoVenda::RegraAtual() const
{
    // The current rule is asked of FCiclo, so the form and the life cycle cannot disagree on which
    // one it is.
    return FCiclo->RegraAtual();
}

void TFCadRegraFormaPagamentoVenda::VerificarAlterar()
{
    // Whether the rule may still be altered is for the life cycle to decide; the form adds no
    // condition of its own.
    FCiclo->VerificarAlterar();
}

void TFCadRegraFormaPagamentoVenda::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Takes the definition by value and returns it with the hour handlers added, so both hour
    // fields show and read text alike. bind_front stores the address of the TEvento object, which
    // therefore has to outlive the fields.
    const auto hora = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::HoraGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::HoraSetText, &evento);
        return d;
    };
    // The key is never null, so the IS NULL filter makes the form open with no row; a rule comes
    // in through navMestreLocalizarClick or an insert. ValorDesconto is stored in the column
    // Valor, the name VerificarConfirmacaoFormaPagamento uses in its SQL.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "FormaPagamento", .Filter = "FormaPagamento.Id IS NULL",
                                   .Order = "FormaPagamento.Id"}, {
        {.FieldName = "Id", .Origin = "FormaPagamento.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "FormaPagamento.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado | ffRequired},
        {.FieldName = "Forma", .Origin = "FormaPagamento.Forma", .DataType = ftString, .Size = 30,
         .DisplayLabel = "Forma de pagamento", .DefaultValue = "Dinheiro", .Flags = editado | ffRequired},
        {.FieldName = "Tipo", .Origin = "FormaPagamento.Tipo", .DataType = ftString, .Size = 30,
         .DisplayLabel = "Tipo", .DefaultValue = "Desconto", .Flags = editado | ffRequired},
        {.FieldName = "TipoJuros", .Origin = "FormaPagamento.TipoJuros", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo de juros", .DefaultValue = "Simples", .Flags = editado | ffRequired},
        {.FieldName = "ValorMinimoParcela", .Origin = "FormaPagamento.ValorMinimoParcela", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor mínimo da parcela", .DefaultValue = 0,
         .Flags = editado | ffRequired},
        {.FieldName = "ValorDesconto", .Origin = "FormaPagamento.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor do desconto", .DefaultValue = 0,
         .Flags = editado | ffRequired},
    });
    // clang-format on
    // The channels and operations, each a check box storing 1 or 0.
    struct Marca {
        const char* Campo;
        const char* Origem;
        const char* Rotulo;
    };
    static const Marca marcas[] = {
        {"PlataformaTramela", "FormaPagamento.PlataformaTramela", "Tramela"},
        {"PlataformaEcommerce", "FormaPagamento.PlataformaEcommerce", "E-Commerce"},
        {"PlataformaOrvitaParceiros", "FormaPagamento.PlataformaOrvitaParceiros", "Orvita Parceiros"},
        {"OperacaoVenda", "FormaPagamento.OperacaoVenda", "Venda"},
        {"OperacaoSubstituicao", "FormaPagamento.OperacaoSubstituicao", "Substituição"},
        {"OperacaoRemarcacao", "FormaPagamento.OperacaoRemarcacao", "Remarcação"},
        {"OperacaoExcessoBagagem", "FormaPagamento.OperacaoExcessoBagagem", "Excesso de bagagem"},
    };
    // All seven start at 0, so a new rule has no channel and can be saved that way, but the
    // confirmation refuses it until one of the three Plataforma boxes is ticked. The operations
    // have no such check in VerificarConfirmacaoFormaPagamento.
    for (const Marca& m : marcas)
        dsMestre->Metadata().AddFields({{.FieldName = m.Campo,
                                         .Origin = m.Origem,
                                         .DataType = ftInteger,
                                         .DisplayLabel = m.Rotulo,
                                         .DefaultValue = 0,
                                         .Flags = editado | ffRequired}});
    // clang-format off
    dsMestre->Metadata().AddFields({
        {.FieldName = "Confirmado", .Origin = "FormaPagamento.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        hora({.FieldName = "HoraVigenciaInicial", .Origin = "FormaPagamento.HoraVigenciaInicial", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência inicial", .DefaultValue = "00:00:00", .Flags = editado}),
        hora({.FieldName = "HoraVigenciaFinal", .Origin = "FormaPagamento.HoraVigenciaFinal", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência final", .DefaultValue = "00:00:00", .Flags = editado}),
    });
    // Confirmado above lacks the insert and modify flags, so it is shown but not typed. The hours
    // lack ffRequired: their default "00:00:00" lets an untouched rule through, and a cleared hour
    // is refused by VerificarSalvarFormaPagamento with its own message.
    dsCartaoCredito->setIdField(QStringLiteral("Id"));
    // Instalments are listed by their number, not by order of entry. FormaPagamento_Id is written
    // on insert yet hidden and read-only, as it comes from the rule and not from the user.
    dsCartaoCredito->Metadata().Describe({.TableName = "FormaPagamentoCartaoCredito",
                                          .Order = "FormaPagamentoCartaoCredito.QtdParcela"}, {
        {.FieldName = "Id", .Origin = "FormaPagamentoCartaoCredito.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "FormaPagamento_Id", .Origin = "FormaPagamentoCartaoCredito.FormaPagamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "QtdParcela", .Origin = "FormaPagamentoCartaoCredito.QtdParcela", .DataType = ftFloat,
         .DisplayFormat = "#,##0.###", .DisplayLabel = "Parcelas", .DisplayWidth = 15, .DefaultValue = 0,
         .Flags = editado | ffRequired},
        {.FieldName = "AcrescimoPorcentagem", .Origin = "FormaPagamentoCartaoCredito.AcrescimoPorcentagem",
         .DataType = ftFloat, .DisplayFormat = "#,##0.00%", .DisplayLabel = "Acréscimo %", .DisplayWidth = 15,
         .DefaultValue = 0, .Flags = editado | ffRequired},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarFormaPagamento(*dsMestre); });
    // These are the moments when the current row or its state changes. AfterPost matters most for
    // a new credit-card rule: the insert state ends there, and only then can its instalment page
    // open.
    for (DataSetNotifyEvent DataSet::*e : {&DataSet::AfterOpen, &DataSet::AfterScroll, &DataSet::AfterInsert,
                                           &DataSet::AfterPost, &DataSet::AfterCancel})
        FEventos.Ligar(dsMestre, e, [this](DataSet&) {
            HabilitarPaginas();
            AtualizarCamposForma();
        });
    // FCiclo prepares first because DescreverSituacao rearranges the notes' fields, which must be
    // described by then. The instalments are not one of FListas' lists, so they are tied to the
    // life cycle by their own call.
    FCiclo->Preparar();
    FCiclo->LigarLista(dsCartaoCredito);
    FListas->Preparar();
    DescreverSituacao();
    // Opened last, once fields and handlers are all in place, so that AfterOpen already reaches
    // the refresh above.
    dsMestre->Open();
}

// The situation notes as this registry titles them: note, moment, user.
void TFCadRegraFormaPagamentoVenda::DescreverSituacao()
{
    // A reference to the dataset's own fields: the final loop writes the new order straight back
    // into them.
    TKyMetaFields& campos = FCiclo->dsSituacao->Metadata().Fields();
    struct Titulo {
        const char* Campo;
        const char* Rotulo;
        int Largura;
        const char* Formato;
    };
    const Titulo titulos[] = {{"Obs", "Observação", 44, nullptr},
                              {"DataHoraRegistro", "Data hora registro", 15, "dd/mm/yyyy hh:nn"},
                              {"Usuario", "Usuário", 30, nullptr}};
    // ordem collects the titled fields in the order of titulos, and resto keeps the others in
    // their original order. Each field sits in exactly one of the two, so together they still
    // number campos.Count() even when a titled name is not found.
    std::vector<TKyMetaField> ordem;
    std::vector<TKyMetaField> resto;
    for (int i = 0; i < campos.Count(); ++i)
        resto.push_back(campos[i]);
    for (const Titulo& t : titulos)
        for (auto it = resto.begin(); it != resto.end(); ++it)
            if (it->FieldName == QLatin1String(t.Campo)) {
                it->DisplayLabel = QString::fromUtf8(t.Rotulo);
                it->DisplayWidth = t.Largura;
                // A null format leaves the field's own one as it was.
                if (t.Formato)
                    it->DisplayFormat = QLatin1String(t.Formato);
                // The field is copied before the erase, and the break must follow at once because
                // erasing invalidates the iterator.
                ordem.push_back(*it);
                resto.erase(it);
                break;
            }
    // The titled fields go last. For example, Id, Usuario, DataHoraRegistro, Obs becomes Id, Obs,
    // DataHoraRegistro, Usuario.
    resto.insert(resto.end(), ordem.begin(), ordem.end());
    for (int i = 0; i < campos.Count(); ++i)
        campos.setItems(i, resto[std::size_t(i)]);
}

void TFCadRegraFormaPagamentoVenda::HabilitarPaginas()
{
    // The base class sets the pages first, so the decision on the card page below has the last
    // word.
    TFBaseAssDBMap::HabilitarPaginas();
    // Without a current row there is no payment form to read. A row being inserted into an empty
    // set does count, hence the test of the state next to IsEmpty.
    if (!pagCartaoCredito || !dsMestre->Active()
        || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    // An empty form leaves the card page as the base class set it. Otherwise "Cartão de crédito"
    // opens it only after the first save, since an instalment needs a stored rule to belong to;
    // any other form closes it.
    const QString forma = dsMestre->FieldByName(QStringLiteral("Forma")).AsString();
    if (!forma.isEmpty())
        pagCartaoCredito->setPageEnabled(FormaCartaoCredito(forma) && dsMestre->State() != TDataSetState::dsInsert);
}

void TFCadRegraFormaPagamentoVenda::AtualizarCamposForma()
{
    // Same guard as in HabilitarPaginas: this also runs from FormCreate and AfterOpen, when the
    // set can be empty.
    if (!dsMestre->Active() || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    const QString forma = dsMestre->FieldByName(QStringLiteral("Forma")).AsString();
    if (forma.isEmpty())
        return;
    const bool cartao = FormaCartaoCredito(forma);
    // The type box shows the type the save will store.
    Field& tipo = dsMestre->FieldByName(QStringLiteral("Tipo"));
    // Written only while the row is being edited, so merely browsing to a rule never changes it,
    // and only when the value differs. VerificarSalvarFormaPagamento sets Tipo again on saving,
    // which covers a row whose form changed without passing here.
    const QString novo = cartao ? QStringLiteral("Acréscimo") : QStringLiteral("Desconto");
    if (dsMestre->IsEditing() && tipo.AsString() != novo)
        tipo.setAsString(novo);
    // Interest type and minimum instalment go with credit card, the discount with the other forms.
    // Disabling clears nothing: a discount of 5.00 typed under "PIX" stays in the row after a
    // switch to credit card, where the confirmation looks at the minimum instalment instead.
    cbxTipoJuros->setEnabled(cartao);
    edtValorMinimoParcela->setEnabled(cartao);
    edtValorDesconto->setEnabled(!cartao);
}

void TFCadRegraFormaPagamentoVenda::navMestreLocalizarClick()
{
    // The search fills f only when it returns true; a cancelled one leaves the rule on screen as
    // it is. Choosing rule 7 filters by "FormaPagamento.Id = 7", so the form holds that single
    // row.
    TFormaPagamento f;
    if (GetBusca().FormaPagamento(f))
        Filtrar(dsMestre, QStringLiteral("FormaPagamento.Id = ") + QString::number(f.Id));
}

TFCadRegraFormaPagamentoVenda* ExibirCadRegraFormaPagamentoVenda()
{
    return ShowForm<TFCadRegraFormaPagamentoVenda>(nullptr);
}
