/*
 * Builds the shared parameter page, ties its codes to their look-ups and turns the controls into
 * one parameter record. The constructor has to create the controls before it hooks them, since the
 * pointers are filled through Into. Choosing or typing a line drives the company, granting
 * authority and time fields, and linhaAlterada locks the first two. Iniciar presets the sale
 * dates, and Validar runs the look-ups again before it judges the periods on what Parametros
 * returns.
 */
#include "uLigarCodigo.h"
#include "uPrincipalRelPassagem.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLinhaAcoplados.h"

using namespace parametrosGestao;

// The control pointers are null until MontarPagina returns, so every hook comes after it. The form
// is the parent and destroys this object.
TPrincipalRelPassagem::TPrincipalRelPassagem(TFBaseAss* Form, int DiasVenda) : QObject(Form), FDiasVenda(DiasVenda)
{
    // Shapes the code fields alike. The two Id fields pass dtInteger, matching Parametros, which
    // reads them with AsInteger.
    const auto codigo = [](const char* nome, const char* rotulo, int largura, TKyComboEdit** into, int strZero = 0,
                           TKyDataType tipo = dtString) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = largura,
                            .CharCase = ecUpperCase,
                            .StrZero = strZero,
                            .DataType = tipo,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(Form, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os parâmetros principais para o relatório e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
                                .Horario = {.Name = "edtHorario_HoraSaida", .Caption = "Horário",
                                            .Into = &edtHorario_HoraSaida},
                                .Sentido = &cbxHorario_Sentido}),
            {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido do horário", .Width = 10,
              .Beside = true, .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxHorario_Sentido},
             {.Kind = ckComboBox, .Name = "cbxViagem_Sentido", .Caption = "Sentido da viagem", .Width = 10,
              .Beside = true, .Items = {"", "Norte", "Sul"}, .Style = csDropDownList, .Into = &cbxViagem_Sentido},
             {.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo da linha", .Width = 10, .Beside = true,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Into = &cbxLinha_Tipo}},
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", 8, &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtTipoVeiculo_Id", "Tipo de veículo", 8, &edtTipoVeiculo_Id, 0, dtInteger),
                             "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", 8, &edtPoderConcedente_Id, 0,
                                    dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckGroup, .Name = "grpPeriodoVenda", .Caption = "  Período de venda  ", .Rows = LinhasPeriodo(
                 {.Name = "edtDataVendaInicial", .Into = &edtDataVendaInicial},
                 {.Name = "edtDataVendaFinal", .Into = &edtDataVendaFinal})},
             {.Kind = ckGroup, .Name = "grpPeriodoViagem", .Caption = "  Período de viagem  ", .Beside = true,
              .Rows = LinhasPeriodo({.Name = "edtDataViagemInicial", .Into = &edtDataViagemInicial},
                                    {.Name = "edtDataViagemFinal", .Into = &edtDataViagemFinal})}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // A line chosen or validated decides the company and the granting authority.
    LimparAoEscolherLinha(edtLinha_Codigo,
                          {edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id, edtPoderConcedente_Descricao},
                          {edtHorario_HoraSaida});
    // Runs at each change of the text, not just on validation, so the lock follows the typing and
    // lifts as soon as the line is cleared.
    KyConnect(edtLinha_Codigo, &TKyEdit::changed, this, [this] { linhaAlterada(); });
    // Keeps whatever handler the steps above left on the time field and chains to it. Reading it
    // before the page is built and the line is hooked would lose theirs.
    const TNotifyEvent validarHora = edtHorario_HoraSaida->OnValidate;
    edtHorario_HoraSaida->OnValidate = [this, validarHora](QObject* s) {
        if (validarHora)
            validarHora(s);
        // A direction means nothing without a time, so an emptied time puts the direction back to
        // index 0, the blank item. The earlier handler runs first because it may itself change the
        // time.
        if (edtHorario_HoraSaida->IsNull())
            cbxHorario_Sentido->setItemIndex(0);
    };
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    // This look-up is given the line's control as well, so the vehicle type is judged together
    // with the line on the page.
    LigarCodigo(edtTipoVeiculo_Id, {edtTipoVeiculo_Descricao}, ligacaoCodigo::TipoVeiculoDaLinha(edtLinha_Codigo));
}

// Both ends get the same day, giving a one-day period: with FDiasVenda at -1 on 10 March, both
// show 9 March, and 0 gives today. The trip dates are left alone.
void TPrincipalRelPassagem::Iniciar()
{
    const TDateTime dia = TDateTime::today().addDays(FDiasVenda);
    edtDataVendaInicial->setAsDate(dia);
    edtDataVendaFinal->setAsDate(dia);
}

void TPrincipalRelPassagem::linhaAlterada()
{
    // While a line is filled its company and granting authority are not typed.
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    // Read-only stops typing, click focus makes Tab pass over the field, and hiding the button
    // removes the search. All three are needed to lock it, and all are undone when the line is
    // blank; a line of spaces counts as blank.
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
}

// Reads the controls as they stand, without checking them, so codes just typed need Validar first.
TParametrosRelPassagem TPrincipalRelPassagem::Parametros() const
{
    TParametrosRelPassagem p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.HoraSaida = Hora(edtHorario_HoraSaida);
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // An unfilled id becomes 0, tested before the conversion so that an empty text is never read
    // as a number.
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? 0 : edtTipoVeiculo_Id->AsInteger();
    // The combos hand over the item text itself, "" standing for no choice, so renaming an item in
    // the constructor changes the parameter too.
    p.Viagem_Sentido = cbxViagem_Sentido->Text();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Linha_Tipo = cbxLinha_Tipo->Text();
    p.DataVendaInicial = Data(edtDataVendaInicial);
    p.DataVendaFinal = Data(edtDataVendaFinal);
    p.DataViagemInicial = Data(edtDataViagemInicial);
    p.DataViagemFinal = Data(edtDataViagemFinal);
    return p;
}

// The line goes first because it decides the company and the authority, which are checked after
// it. Validate repeats each look-up even if the user never left the field; ExigirCadastrado then
// sets the code against the name the look-up filled.
void TPrincipalRelPassagem::Validar()
{
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    // The time has no name field to compare with, so its own validation is the whole check.
    edtHorario_HoraSaida->Validate();
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
    edtTipoVeiculo_Id->Validate();
    ExigirCadastrado(edtTipoVeiculo_Id, edtTipoVeiculo_Descricao,
                     QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %s"));
    // The values are gathered only now, after the look-ups have settled the fields. The raising
    // cases have no break and rely on the raise leaving the function: if it returned,
    // VendaInvalida would run on into the next case.
    switch (VerificarPeriodosRel(Parametros())) {
    case TPeriodosRel::VendaInvalida:
        RaiseControlError(edtDataVendaInicial->Editor(), QStringLiteral("Período inválido."));
    case TPeriodosRel::ViagemInvalida:
        RaiseControlError(edtDataViagemInicial->Editor(), QStringLiteral("Período inválido."));
    case TPeriodosRel::Insuficientes: RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
    case TPeriodosRel::Validos: break;
    }
}
