/*
 * Builds the parameter area of the screens that work on a line's fares and resolves the codes
 * typed into it. Each code field has two ways in, a search button and a validation, and both end
 * with the description beside it filled. The line comes first: validating it fills the company and
 * authority fields and then clears or rechecks the vehicle type, which is looked up within that
 * line. FRecusarLinhaDesconhecida decides whether an unknown line is an error or just leaves the
 * descriptions blank.
 */
#include "uBaseTarifaLinha.h"

#include "DataModule.h"
#include "FiltroItinerario.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

QString MensagemCampoEmBranco(const QString& Legenda)
{
    return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(Legenda);
}

TFBaseTarifaLinha::TFBaseTarifaLinha(QWidget* AOwner) : TFBaseAssMap(AOwner) {}

// A subclass passes its own rows in Proprias, which go in at three places: beside the line, beside
// the vehicle type and below everything else. The handlers use the member pointers that
// MontarControles fills through Into, so this must run before any of them is called.
void TFBaseTarifaLinha::MontarParametros(TParametrosTarifaLinha Proprias)
{
    // Marks each row to continue on the line of the control before it, so a subclass need not set
    // Beside on the rows it adds next to the line or the vehicle type.
    const auto apos = [](std::vector<TKyLayoutRow> linhas) {
        for (TKyLayoutRow& l : linhas)
            l.Beside = true;
        return linhas;
    };
    // Describes one section field with its name, used for origin, destination, boarding and
    // alighting. It takes the addresses of the member pointers because the controls do not exist
    // yet; the handlers follow those addresses when they run, after Into has filled them. For that
    // reason the addresses must be of members, not of local variables.
    const auto secao = [this](const char* codigo, const char* rotulo, TKyComboEdit** edit, const char* nome,
                              TKyEdit** edtNome, bool beside) {
        return LinhasCodigoNome(
            {.Name = codigo,
             .Caption = rotulo,
             .Width = 5,
             .OnButtonClick = [this, edit, edtNome](QObject*) { secaoButtonClick(*edit, *edtNome); },
             .Beside = beside,
             .StrZero = 4,
             .OnValidate = [this, edit, edtNome](QObject*) { secaoValidate(*edit, *edtNome); },
             .Into = edit},
            nome, edtNome);
    };
    // clang-format off
    pnlParametros = MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .StrZero = 5,
                          .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }, .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        apos(std::move(Proprias.Linha)),
        {{.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 6, .ReadOnly = true, .TabStop = false,
          .Into = &edtEmpresa_Codigo},
         {.Name = "edtEmpresa_Nome", .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtEmpresa_Nome},
         {.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 6, .Beside = true, .ReadOnly = true,
          .TabStop = false, .Into = &edtPoderConcedente_Id},
         {.Name = "edtPoderConcedente_Descricao", .Beside = true, .ReadOnly = true, .TabStop = false,
          .Into = &edtPoderConcedente_Descricao}},
        secao("edtOrigem_Codigo", "Origem", &edtOrigem_Codigo, "edtOrigem_Nome", &edtOrigem_Nome, false),
        secao("edtDestino_Codigo", "Destino", &edtDestino_Codigo, "edtDestino_Nome", &edtDestino_Nome, true),
        secao("edtEmbarque_Codigo", "Embarque", &edtEmbarque_Codigo, "edtEmbarque_Nome", &edtEmbarque_Nome, false),
        secao("edtDesembarque_Codigo", "Desembarque", &edtDesembarque_Codigo, "edtDesembarque_Nome",
              &edtDesembarque_Nome, true),
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); },
                          .DataType = dtInteger,
                          .OnValidate = [this](QObject*) { edtTipoVeiculo_IdValidate(); }, .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
        apos(std::move(Proprias.TipoVeiculo)),
        Proprias.Abaixo,
    }));
    // clang-format on
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    setActiveControl(edtLinha_Codigo->Editor());
}

void TFBaseTarifaLinha::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    // Only the code is taken from the search; Validate then does the lookup, so a chosen line and
    // a typed one fill the fields by the same path. A cancelled search has already returned and
    // leaves everything as it was.
    edtLinha_Codigo->setText(l.Codigo);
    edtLinha_Codigo->Validate();
}

// Fills what depends on the line from its code. An empty code is accepted and only blanks the
// line, company and authority fields, without a query.
void TFBaseTarifaLinha::edtLinha_CodigoValidate()
{
    const QString codigo = edtLinha_Codigo->Text().trimmed();
    if (codigo.isEmpty()) {
        for (TKyEdit* e : {edtLinha_Descricao, edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id,
                           edtPoderConcedente_Descricao})
            e->setText(QString());
        return;
    }
    const std::optional<TLinhaFiltro> linha = LinhaPorCodigo(DM->Connection, codigo);
    // In the strict mode an unknown line stops here with the error on the code field, before the
    // other fields are changed.
    if (!linha && FRecusarLinhaDesconhecida)
        RaiseControlError(edtLinha_Codigo->Editor(),
                          QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(edtLinha_Codigo->Text()));
    // In the tolerant mode an unknown line becomes a default-built record, so the assignments
    // below clear the previous line's data instead of needing a branch of their own.
    const TLinhaFiltro l = linha.value_or(TLinhaFiltro{});
    edtLinha_Descricao->setText(l.Descricao);
    edtEmpresa_Codigo->setText(l.Empresa_Codigo);
    edtEmpresa_Nome->setText(l.Empresa_Nome);
    // An id of 0 stands for no authority and is shown as an empty field, not as "0".
    edtPoderConcedente_Id->setText(linha && l.PoderConcedente_Id ? QString::number(l.PoderConcedente_Id) : QString());
    edtPoderConcedente_Descricao->setText(l.PoderConcedente_Descricao);
    // A vehicle type belongs to a line, so it cannot simply stay when the line changes. The strict
    // mode discards it and makes the user choose again; the tolerant mode keeps the id and looks
    // its description up under the new line.
    if (FRecusarLinhaDesconhecida) {
        edtTipoVeiculo_Id->setText(QString());
        edtTipoVeiculo_Descricao->setText(QString());
    } else {
        // The id's text has not changed, so it is marked as not validated first to have Validate
        // look it up again.
        edtTipoVeiculo_Id->setValidated(false);
        edtTipoVeiculo_Id->Validate();
    }
}

void TFBaseTarifaLinha::edtTipoVeiculo_IdButtonClick()
{
    TTipoVeiculoLinha t;
    if (!GetBusca().TipoVeiculoLinha(t, edtLinha_Codigo->Text()))
        return;
    edtTipoVeiculo_Id->setAsInteger(t.TipoVeiculo.Id);
    edtTipoVeiculo_Descricao->setText(t.TipoVeiculo.Descricao);
    // The search has already supplied the description, so the field is marked as validated and
    // needs no second query on leaving it.
    edtTipoVeiculo_Id->setValidated(true);
}

// The description is found through the line's prefixes, so a type that exists but is not used by
// the line gives a null scalar and a blank description, with no error raised. LIMIT 1 covers a
// line with several prefixes of the same type.
void TFBaseTarifaLinha::edtTipoVeiculo_IdValidate()
{
    if (edtTipoVeiculo_Id->IsNull()) {
        edtTipoVeiculo_Descricao->setText(QString());
        return;
    }
    edtTipoVeiculo_Descricao->setText(
        KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT TipoVeiculo.Descricao_Empresa
          FROM Linha
          JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
         WHERE Linha.Codigo = :Linha_Codigo AND TipoVeiculo.Id = :TipoVeiculo_Id
         LIMIT 1)"),
                 {{"Linha_Codigo", edtLinha_Codigo->Text()}, {"TipoVeiculo_Id", edtTipoVeiculo_Id->AsInteger()}})
            .toString());
}

// Serves all four section fields, which differ only in the pair of controls passed in. The search
// is given the line's code, and its result fills code and name together, so the code is marked as
// validated at once.
void TFBaseTarifaLinha::secaoButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    TSeccionamento s;
    if (!GetBusca().SeccionamentoLinha(s, edtLinha_Codigo->Text()))
        return;
    Codigo->setText(s.Codigo);
    Nome->setText(s.Nome);
    Codigo->setValidated(true);
}

// The name is looked up by the section's code alone. An unknown code blanks the name without an
// error, and an empty one does so without a query.
void TFBaseTarifaLinha::secaoValidate(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    const QString codigo = Codigo->Text();
    Nome->setText(codigo.isEmpty()
                      ? QString()
                      : KyScalar(DM->Connection,
                                 QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                                 {{"Codigo", codigo}})
                            .toString());
}
