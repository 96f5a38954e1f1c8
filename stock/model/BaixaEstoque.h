#pragma once

// The stock write-off of printed forms, without widgets: the item's check, the confirmation that
// sets the motive's flag on every number of the ranges, the reversal that clears it, and for the
// cancellation the ticket checks and the cancellation of the tickets issued on the numbers. The
// screens ask their questions and show the lists; the tests and the benchmark call the same steps.
//
//     TOperacoesBaixa b(DM->Connection, TMotivoBaixa::Consumo, {.AlterarDataHora = false});
//     if (const auto recusa = b.Verificar(id)) ...   // a list to show, nothing written
//     if (const auto recusa = b.Confirmar(id)) ...   // one transaction, under the header's lock
//
// Every write of one operation is one transaction (the caller's when one is open) with the header
// locked and read again inside it, and each number's flag set or cleared only where the motive's
// rule still lets it, so two workstations never both confirm or reverse one write-off.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

#include <optional>
#include <vector>

class SqlConnection;

namespace estoque {

inline const QString SIndisponiveisBaixa = QStringLiteral("%d número(s) do intervalo informado não estão disponíveis.");
inline const QString SDataHoraFutura = QStringLiteral("A data e hora não pode ser futura.");
inline const QString SConfirmaAprovacao = QStringLiteral("Confirma a aprovação deste registro?");
inline const QString SNaoPermitidoEstornar = QStringLiteral("Não é permitido estornar.");
inline const QString SAgenciaCartao =
    QStringLiteral("Agência não permitida de cancelar passagem via TS. Use o Tramela PDV.");
inline const QString SAgenciaEmitenteCartao =
    QStringLiteral("Agência que emitiu a passagem não pode cancelar via TS. Use o Tramela PDV.");
inline const QString SAguardeAtualizando = QStringLiteral("Aguarde enquanto o sistema atualiza os dados...");
inline const QString SDevolvidos = QStringLiteral("Já consta no sistema devolução para estes bilhetes, verifique.");
inline const QString SObsCancelamento = QStringLiteral("Cancelamento via Tramela ZoriDiruvi");

} // namespace estoque

enum class TMotivoBaixa { Consumo, Destruicao, Extravio, Cancelamento };

// "Consumo", "Destruição", "Extravio", "Cancelamento".
QString MotivoBaixaTexto(TMotivoBaixa Motivo);

// A ticket number of a write-off as its lists show it: the product, the codes without padding,
// the number and, for some lists, the ticket's cash-closing date or its seat.
struct TBilheteBaixa {
    QString Codigo;
    QString Descricao;
    QString Empresa;
    QString Modelo;
    QString Serie;
    long long Numero = 0;
    Variant DataCaixa;
    QString Poltrona;
};

// A check that stops the confirmation with a list: the reason above it, the window's size and
// the extra column the list carries.
struct TRecusaBaixa {
    enum TColuna { Nenhuma, DataCaixa, Poltrona };
    QString Mensagem;
    int Largura = 630;
    int Altura = 250;
    TColuna Coluna = Nenhuma;
    std::vector<TBilheteBaixa> Bilhetes;
};

struct TOpcoesBaixa {
    // actAlterarDataBaixaEstoque: the typed date and time are kept (and may not lie ahead).
    bool AlterarDataHora = false;
    // actPermitirCancelarPassagemComDataCaixa: tickets in a cash closing may be cancelled.
    bool CancelarComDataCaixa = false;
};

class TOperacoesBaixa {
public:
    TOperacoesBaixa(SqlConnection& Conexao, TMotivoBaixa Motivo, TOpcoesBaixa Opcoes = {});

    // How many numbers of the range the stock point cannot write off for the motive (always 0 for
    // a cancellation).
    long long ContarIndisponiveis(int Seccionamento_Id, long long Inicial, long long Final, int Produto_Id);
    // "O intervalo informado não corresponde a embalagem ou bloco completo." for a range that
    // does not cover whole packages of two or more forms (consumption and destruction only).
    void VerificarEmbalagem(long long Inicial, long long Final, int Produto_Id);
    // The item's check in its order: the range the right way round, every number available, whole
    // packages, no overlap with another item of the product (Item_Id 0 for a new item).
    void ValidaItem(int BaixaEstoque_Id, int Seccionamento_Id, long long Inicial, long long Final, int Produto_Id,
                    int Item_Id);
    // The same checks with the refusal as a value: its message, and whether the range itself is
    // at fault (the wrong way round, or overlapping another item), which a screen puts on the
    // start number.
    struct TRecusaItem {
        QString Mensagem;
        bool DoIntervalo = false;
    };
    std::optional<TRecusaItem> VerificarItem(int BaixaEstoque_Id, int Seccionamento_Id, long long Inicial,
                                             long long Final, int Produto_Id, int Item_Id);

    // "Este registro já foi confirmado." for a confirmed write-off; inside a transaction the
    // header is read under its lock.
    void AntesDeAlterar(int BaixaEstoque_Id);
    // The header's date and time may not lie after the server's moment.
    void VerificarDataHora(TDateTime Data, TDateTime Hora);

    // The checks before the question: "Nenhum registro encontrado.", "Este registro já foi
    // confirmado.", "Este registro não possui itens." and the motive's own (the card links and the
    // ticket lists of a cancellation, the returned tickets of a loss). A list comes back; an error
    // is raised.
    std::optional<TRecusaBaixa> Verificar(int BaixaEstoque_Id);
    // The confirmation in one transaction: the checks again under the header's lock, every item
    // again, the motive's flag on the numbers, the header stamped with its audit row, and the
    // motive's own writes (the loss's ticket history, the cancellation's tickets). A list found
    // under the lock comes back with nothing written.
    std::optional<TRecusaBaixa> Confirmar(int BaixaEstoque_Id);

    // "Nenhum registro encontrado.", "Este registro não foi confirmado.", "Este registro já foi
    // estornado." or "Não é permitido estornar." (every cancellation).
    void VerificarEstorno(int BaixaEstoque_Id);
    // The reversal row with the session's user and the reason, and the motive's flag cleared on
    // the ranges, after the checks read again under the lock.
    void Estornar(int BaixaEstoque_Id, const QString& Motivo);

    // The ticket numbers of the write-off (items of ticket forms, numbers in stock), as listed.
    std::vector<TBilheteBaixa> BilhetesDaBaixa(int BaixaEstoque_Id);

private:
    struct TCabecalho {
        bool Existe = false;
        bool Confirmada = false;
        bool Estornada = false;
        QString Motivo;
        int Seccionamento_Id = 0;
        QString Seccionamento_Codigo;
        TDateTime DataBaixa;
    };
    TCabecalho lerCabecalho(int BaixaEstoque_Id, bool Travar);
    bool embalagemCompleta(long long Inicial, long long Final, int Produto_Id);
    std::optional<TRecusaBaixa> verificar(int BaixaEstoque_Id, const TCabecalho& c);
    std::optional<TRecusaBaixa> verificarCancelamento(int BaixaEstoque_Id, const TCabecalho& c);
    std::optional<TRecusaBaixa> lista(int BaixaEstoque_Id, const QString& Condicao, const QString& Mensagem,
                                      TRecusaBaixa::TColuna Coluna, int Largura, int Altura,
                                      const QString& Juncao = QString());
    bool cartaoAtivo(int Seccionamento_Id);
    void marcarNumeros(int BaixaEstoque_Id, const TCabecalho& c, int Valor);
    void gravarHistoricoExtravio(int BaixaEstoque_Id);
    void cancelarPassagens(int BaixaEstoque_Id, const TCabecalho& c);

    SqlConnection& FConexao;
    TMotivoBaixa FMotivo;
    TOpcoesBaixa FOpcoes;
};
