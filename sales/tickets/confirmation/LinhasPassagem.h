#pragma once

// The ticket lines of the confirmation screen (cdsPassagem): one in-memory line per seat confirmed
// in the departure lookup, with its trip, stops, ticket key, passenger and fare with discounts,
// and the rules of its fare fields. Nothing here needs a widget: the screen creates the fields in
// its Preparar, attaches the field rules, builds the lines when the lookup confirms its seats and
// applies to its controls what the pure rules (HabilitarCamposTarifa, ExibirTarifaPromocional)
// answer. The passenger's CPF handler is in IdentificacaoPassageiro.h.
//
//   CriarCamposPassagem(*cdsPassagem);                              // Preparar
//   LigarRegrasPassagem(*cdsPassagem, [this] { exibirTarifa(); });  // TarifaTela, DescontoLimite, name, phone
//   cdsPassagem->BeforePost = [this](DataSet& ds) { VerificarLinhaPassagem(ds, estado, requisitada); };
//
//   TMontagemLinhas montagem(*cdsPassagem, estado, contexto);       // the lookup's OnConfirmar
//   montagem.OnChaveLinha = [this](const TMarcacaoLinha& m, TChaveLinha& chave) { ... };
//   montagem.Montar(MarcacoesNovas(*frame->cdsMarcacaoNova));
//   iniciarContagem() between the seat stamps and the lines: montagem.OnSemaforosAtualizados.

#include "AssentoVenda.h"
#include "Currency.h"
#include "DateTime.h"
#include "GravacaoConfirmacao.h"
#include "uRegistros.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DataSet;
class Field;
class TKyClientDataSet;

// ---- The fields and their rules ----

// The line fields with their types, sizes, labels, widths and formats; the dataset is created
// empty and open (any former fields are replaced).
void CriarCamposPassagem(TKyClientDataSet& cdsPassagem);

// Attaches the text handlers: TarifaTela and DescontoLimite below, the passenger's name and
// telephone through the shared field handlers. AposTotais runs after every recomputation of
// the totals a handler makes (the screen shows the promotional fare there); it may be empty.
void LigarRegrasPassagem(TKyClientDataSet& cdsPassagem, std::function<void()> AposTotais = {});

// TarifaLiquida = TarifaTela minus the four discounts; Total = TarifaLiquida + Seguro +
// TaxaEmbarque + Adicional. On the current line, which is put in edit when it is not. (In a
// namespace: the fare reports of the sales engines have a CalcularTotais of their own.)
namespace linhasPassagem {
void CalcularTotais(DataSet& cdsPassagem);
}

// The typed fare rounded to 2 decimals (half away from zero); it is also the fare stored, and a
// fare other than TarifaPadrao takes the four discounts off; totals again. A text that is not a
// number raises the conversion error.
void TarifaTelaSetText(Field& Sender, const QString& Text);
// The typed limit discount; totals again.
void DescontoLimiteSetText(Field& Sender, const QString& Text);

// What the fare boxes may do on the current line.
struct TCamposTarifa {
    bool TarifaSomenteLeitura = true;
    bool DescontoLimiteEditavel = false;
};
// The fare is read-only for a line of a stored ticket, an elderly or courtesy ticket, or when
// fare editing is not allowed; the limit discount is editable only with an editable fare still
// at TarifaPadrao, no authorised discount and limit editing allowed.
TCamposTarifa HabilitarCamposTarifa(const DataSet& cdsPassagem, const TEstadoConfirmacao& Estado,
                                    bool PodeDigitarTarifa, bool PodeDescontoLimite);

// Which field the fare and net boxes show, and whether the red "Bilhete com tarifa promocional"
// label shows.
struct TExibicaoTarifa {
    bool TarifaMostraReal = false;  // the fare box shows TarifaReal (else TarifaTela)
    bool LiquidaMostraReal = false; // the net box shows TarifaReal (else TarifaLiquida)
    bool RotuloPromocional = false;
    friend bool operator==(const TExibicaoTarifa&, const TExibicaoTarifa&) = default;
};
// For a journey boarded at its origin and left at its destination the fare kind decides, else
// the resource kind: "Líquida" shows TarifaReal in the fare box with the label, "Cheia" shows it
// in both boxes without the label. Nothing (the boxes stay as they are) for any other kind. The
// screen skips this for a connection row.
std::optional<TExibicaoTarifa> ExibirTarifaPromocional(const DataSet& cdsPassagem);

// The check before a line is posted: a line not of a stored ticket needs a contract in force at
// the agency of the parameters page on its sale date; unless the ticket is requisitioned the
// fare is rounded to 2 decimals, and 0 or less refuses with "Valor inválido no campo '%s'"
// unless the ticket takes no number of the printed-form sequence.
void VerificarLinhaPassagem(DataSet& cdsPassagem, const TEstadoConfirmacao& Estado, bool PassagemRequisitada);

// Fare and limit editing on the ticket pages, for the agency of the parameters page: the
// parameters "DigitarTarifaPassagem" (with actDigitarTarifaPassagem visible and enabled) and
// "DescontoLimiteManual".
struct TPermissaoTarifa {
    bool PodeDigitarTarifa = false;
    bool PodeDescontoLimite = false;
};
TPermissaoTarifa PermissaoTarifa(const QString& Agencia_Codigo);

// ---- Building the lines when the lookup confirms its seats ----

// One new marking of the departure lookup (a row of kind "Nova" of the seat map's
// cdsMarcacaoNova, or of the connection dialog's cdsMarcacaoConexao).
struct TMarcacaoLinha : TAssentoVenda {};
// The markings of kind "Nova" of a markings dataset, by seat; the dataset's cursor is kept.
std::vector<TMarcacaoLinha> MarcacoesNovas(DataSet& cdsMarcacao);

// The ticket key a line takes: company, model and series as typed (not padded) and the number.
struct TChaveLinha {
    QString Empresa;
    QString Modelo;
    QString Serie;
    int Numero = 0;
    friend bool operator==(const TChaveLinha&, const TChaveLinha&) = default;
};

// What the lines are built with besides the screen's state.
struct TContextoLinhas {
    // The first printed-form number (the typed ticket number; the confirmation kind).
    int BilheteInicial = 0;
    // "Sim" in "Tem taxa emb.?", "Tem seguro?" and "Tem adicional?".
    bool TemTaxaEmbarque = true;
    bool TemSeguro = true;
    bool TemAdicional = true;
    // The lookup's itinerary (origin, destination, boarding and alighting edits), the selected
    // row's connection (0: none) and the seat map's seat reuse kind.
    TItinerarioTarifaDesconto ItinerarioConsulta;
    int Conexao_Id = 0;
};

// The ConsHorarioConfirmar handler without its windows: the seats verified and their holds
// stamped, then one line per marking with its stored ticket or its price. Any refusal is raised
// and leaves the lines already built for the next confirmation to discard. A stored ticket
// without a motive keeps the first motive; the fare of every line is also its TarifaGravar.
class TMontagemLinhas {
public:
    TMontagemLinhas(TKyClientDataSet& cdsPassagem, const TEstadoConfirmacao& Estado, const TContextoLinhas& Contexto);

    // After every seat is verified and stamped, before the first line: the screen starts its
    // countdown here.
    std::function<void()> OnSemaforosAtualizados;
    // Before each line, with the key it is about to take (the printed form's company, model and
    // series with the running number; in the sale kind the reservation key of a trip of another
    // company). The screen asks there what needs a window: the connection leg of another company
    // than the printed form (its new printed form becomes the key), the printed-form checks of
    // the confirmation kind, the BP-e number and the contingency key. The key as left is used
    // and the next line counts on from its number. Raise to refuse, EAbort to stop silently.
    std::function<void(const TMarcacaoLinha& Marcacao, TChaveLinha& Chave)> OnChaveLinha;

    // Empties the lines and builds them; ends on the first line, in browse.
    void Montar(const std::vector<TMarcacaoLinha>& Marcacoes);

    // Per line, in order: whether the passenger's CPF may be typed (with its search button): a
    // new line that is not an authorised courtesy; not a stored ticket's line.
    const std::vector<bool>& CPFEditavel() const { return FCPFEditavel; }

private:
    void verificarSemaforos(const std::vector<TMarcacaoLinha>& Marcacoes);
    void montarLinha(const TMarcacaoLinha& Marcacao, const TChaveLinha& Chave);
    // The fare of a new line into the current line; answers the fare look-up's result.
    TTarifaDesconto precificar(const TMarcacaoLinha& Marcacao, const TChaveLinha& Chave);

    TKyClientDataSet& FPassagem;
    const TEstadoConfirmacao& FEstado;
    TContextoLinhas FContexto;
    std::vector<bool> FCPFEditavel;
};

// The stored ticket of a key, read by the padded key in one statement with its discount sums
// per kind (the discount rows matched on the trimmed model and series).
struct TPassagemRegistrada {
    bool Existe = false;
    int Id = 0;
    TDateTime Viagem;  // zero when NULL
    TDateTime HorPart; // zero when NULL
    bool TemViagem = false;
    bool TemHorPart = false;
    TDateTime Venda;
    bool Vencida = false; // a whole year or more between Venda and the server's date
    int Poltrona = 0;     // 0 for an open ticket (NULL or empty text)
    QString TipoBilh;
    QString SitBilh;
    QString NomePass;
    QString Fone;
    QString NumDoc;
    QString OrgExp;
    QString CodEmb;
    QString Desemb;
    Currency Tarifa;
    Currency DescontoRecurso;
    Currency DescontoEfetivo;
    Currency DescontoAutorizado;
    Currency DescontoLimite;
    Currency Seguro;
    Currency TaxaEmb;
    Currency Pedagio;
    Currency Balsa;
    TDateTime DataCaixa;
    int MotViag = 0;
};
TPassagemRegistrada LerPassagemRegistrada(const TChaveLinha& Chave);

// The refusals of a stored ticket whose printed form was used, against the marking it is to take:
// excess baggage, already marked, expired (without actMarcarPassagemVencida), not boarded
// (without actMarcarPassagemNaoEmbarcada), another boarding or alighting stop.
void VerificarPassagemRegistrada(const TPassagemRegistrada& Passagem, int Numero, const TMarcacaoLinha& Marcacao);

// The document type the list shows for a stored one: "PASSAP" is "PASSAPORTE", and anything
// outside "RG", "CNH", "CTPS", "PASSAPORTE", "OUTROS" is "RG".
QString TipoDocumentoExibido(const QString& OrgExp);
