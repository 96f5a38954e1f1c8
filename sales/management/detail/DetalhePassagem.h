#pragma once

// Everything the system knows about one sold ticket, read for the ticket detail: the ticket row
// with its sale, voucher and settlement, the refund document, the discounts of the three sources,
// the BP-e, the NFS-e, the payments of the sale (with the credit carried from a previous ticket),
// the travel insurance, the history memo and the tickets linked to it. Widget-free: the screen
// binds its pages to these datasets. The page datasets are read on the read connection; the
// history memo and the link walk on the main one.

#include "ChavePassagem.h"
#include "DateTime.h"

#include <QList>
#include <QString>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

namespace detalhePassagem {

inline const QString SPassagemInexistente = QStringLiteral("O bilhete de passagem informado não existe no arquivo!");
// A line of the memo between two history texts.
inline const QString SSeparadorHistorico = QString(65, QLatin1Char('-'));

// The memo of a ticket's history: its texts from the history table and its archive in the order of
// their numbers (read as numbers, as the history writer numbers them), then their ids, each trimmed,
// a rule of dashes between two; then, for a refunded ticket, its confirmed refund guide ("DEVOLUÇÃO")
// and, for a cancelled one, the stock write-off that consumed its printed form ("CANCELAMENTO").
// Situacao is the ticket's situation word ("Devolvida", "Cancelada", ...). Lines end in "\n".
QString CarregarHistorico(SqlConnection& Conexao, const TChavePassagem& Chave, const QString& Situacao);

// A line of those blocks: the label filled with dots to 15 characters, ": ", the value.
QString LinhaBloco(const QString& Rotulo, const QString& Valor);

// The ids of the tickets connected to the ticket through links of any kind, in either direction, the
// ticket itself among them, in id order.
QList<int> PassagensVinculadas(SqlConnection& Conexao, int Passagem_Id);

// The linked-tickets list: its fields as the screen shows them, and its rows (the tickets of the
// walk numbered from 1 in id order, each with its type and situation word).
void PrepararVinculos(TKyClientDataSet& Vinculos);
void CarregarVinculos(SqlConnection& Conexao, int Passagem_Id, TKyClientDataSet& Vinculos);

// What the detail's buttons of the sale, the requisition and the discount deletion may do after a
// look-up: the sale's and the requisition's only with their record, the deletion as its right is
// held (visible; enabled only with rows to delete).
struct TBotoesDetalhe {
    bool VendaVisivel = false;
    bool RequisicaoVisivel = false;
    bool ExcluirDescontoVisivel = false;
    bool ExcluirDescontoHabilitado = false;
};

// One ticket's detail.
class TConsultaDetalhePassagem {
public:
    // Leitura for the page datasets, Principal for the memo and the link walk.
    TConsultaDetalhePassagem(SqlConnection& Leitura, SqlConnection& Principal);
    ~TConsultaDetalhePassagem();

    // The look-up of the ticket of those keys (typed texts, padded here): the ticket row, then the
    // refund, the discounts, the BP-e, the history memo, the linked tickets, the NFS-e, the payments
    // and the insurance. A key naming no ticket raises SPassagemInexistente and leaves every dataset
    // as it was.
    void Consultar(const TChavePassagem& Chave);
    // The link rows of one ticket of the list (of any ticket id).
    void ConsultarTiposVinculos(int Passagem_Id);

    const TChavePassagem& Chave() const { return FChave; }
    int Passagem_Id() const;
    // The "Acerto" edit: the settlement code, or the card settlement's id when there is one.
    QString Acerto() const;
    bool TemBPe() const;
    bool TemNFSe() const;
    bool TemSeguroViagem() const;
    // ExcluirVisivel and ExcluirHabilitado: the right of the discount deletion as held now.
    TBotoesDetalhe Botoes(bool ExcluirVisivel, bool ExcluirHabilitado) const;

    // The datasets of the pages; none before the first look-up (the links' list always).
    TKyZReadOnlyQuery* QPassagem() const { return FPassagem.get(); }
    TKyZReadOnlyQuery* QDevolucao() const { return FDevolucao.get(); }
    TKyZReadOnlyQuery* QDesconto() const { return FDesconto.get(); }
    TKyZReadOnlyQuery* QBPe() const { return FBPe.get(); }
    TKyZReadOnlyQuery* QNFSe() const { return FNFSe.get(); }
    TKyZReadOnlyQuery* QPagamento() const { return FPagamento.get(); }
    TKyZReadOnlyQuery* QSeguroViagem() const { return FSeguroViagem.get(); }
    TKyZReadOnlyQuery* QTiposVinculos() const { return FTiposVinculos.get(); }
    TKyClientDataSet& cdsVinculos() const { return *FVinculos; }
    const QString& Historico() const { return FHistorico; }

private:
    SqlConnection& FLeitura;
    SqlConnection& FPrincipal;
    TChavePassagem FChave;
    std::unique_ptr<TKyZReadOnlyQuery> FPassagem;
    std::unique_ptr<TKyZReadOnlyQuery> FDevolucao;
    std::unique_ptr<TKyZReadOnlyQuery> FDesconto;
    std::unique_ptr<TKyZReadOnlyQuery> FBPe;
    std::unique_ptr<TKyZReadOnlyQuery> FNFSe;
    std::unique_ptr<TKyZReadOnlyQuery> FPagamento;
    std::unique_ptr<TKyZReadOnlyQuery> FSeguroViagem;
    std::unique_ptr<TKyZReadOnlyQuery> FTiposVinculos;
    std::unique_ptr<TKyClientDataSet> FVinculos;
    QString FHistorico;
};

} // namespace detalhePassagem
