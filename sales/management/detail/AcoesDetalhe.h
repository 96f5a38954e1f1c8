#pragma once

// What the ticket detail's buttons do, without a screen: the deletion of a discount item with its
// history text, the coupon a ticket used, the BP-e consultation address of the ticket's state, the
// NFS-e PDF link allowed to open, and the print rows of the ticket sheet.

#include "ChavePassagem.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;
class TParametro;

namespace detalhePassagem {

inline const QString SNaoPermitidoExcluir = QStringLiteral("Não é permitido excluir.");
inline const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
inline const QString SVinculadoCaixa = QStringLiteral("Este registro já está vinculado ao caixa.");
inline const QString SReimpressaoBPe =
    QStringLiteral("Para reimpressão de BP-e use o botão \"Imprimir BP-e\" disponível somente no Tramela PDV.");

// The discount item to delete and who deletes it, as the history text names them.
struct TExclusaoDesconto {
    int Passagem_Id = 0;
    int NumeroRecibo = 0;
    QString TipoDesconto = {};
    QString Valor = {}; // as the grid shows it
    QString Seccionamento_Codigo = {};
    QString Seccionamento_Nome = {};
    QString Usuario_Login = {};
    QString Usuario_Nome = {};
};
// The history text of the deletion, with the server's moment.
QString HistoricoExclusaoDesconto(const TExclusaoDesconto& E, const QString& DataHoraServidor);
// Deletes the item (its header stays) and appends the history text through GravarHistorico, in one
// transaction: an item gone gives "Nenhum registro encontrado.", one already taken into a cash
// closing (even one that closed since the grid was read) "Este registro já está vinculado ao caixa.".
void ExcluirDescontoPassagem(SqlConnection& Conexao, const TExclusaoDesconto& E,
                             const std::function<void(const QString& Texto)>& GravarHistorico);

// The coupon the ticket of those keys used (typed texts, padded here), with its agency and user.
std::unique_ptr<TKyZReadOnlyQuery> CupomDaPassagem(SqlConnection& Conexao, const TChavePassagem& Chave);

// The BP-e consultation address of the state in characters 8 and 9 of the typed model: the state's
// authority host (a system parameter), its path and the query "chBPe" (44 digits) and "tpAmb" (the
// parameter "BPeTipoAmbiente", an integer, read first). A state without an address gives an empty
// one; a bad key or environment raises and gives none.
inline const QString SParametroAmbienteBPe = QStringLiteral("BPeTipoAmbiente");
QUrl EnderecoConsultaBPe(TParametro& Parametros, const QString& Modelo, const QString& ChaveAcesso);
// The parameter naming the host of the state's authority (empty for a state without one).
QString ParametroHostBPe(const QString& UF);
// The path of the state's authority's consultation ("/bpe/qrCode"; empty for a state without one).
QString CaminhoConsultaBPe(const QString& UF);

// The NFS-e PDF link as an http or https address; anything else (a file, a program) raises.
QUrl LinkPDFNFSe(const QString& Link);

// The requisitioned tickets of a requisition of a "Passagem Requisitada" contract (none for another
// kind of contract), with the contract's kind; "Nenhum registro encontrado." without a requisition.
std::unique_ptr<TKyZReadOnlyQuery> ItensRequisicao(SqlConnection& Conexao, int Requisicao, QString& TipoContrato);
// The tickets of a sale, from its four kinds of item, with what each paid; the sale's total.
std::unique_ptr<TKyZReadOnlyQuery> PassagensDaVenda(SqlConnection& Conexao, int Venda_Id);
QString TituloVenda(DataSet& Passagens, int Venda_Id);
// The card settlement's details as the memo shows them (empty when there is none).
QString TextoAcerto(SqlConnection& Conexao, int AcertoTEF_Id);

// The ticket sheet's rows: every column of the ticket row as "Passagem_" + its name, then Historico
// and Desconto (200 characters); one row per history line and per discount line (each visible column
// of each discount as a dotted label and its text, 65 "-" between two discounts), every row with the
// ticket's fields; one row at least.
void MontarImpressaoDetalhe(DataSet& Passagem, const QString& Historico, DataSet* Descontos,
                            TKyClientDataSet& Impressao);

} // namespace detalhePassagem
