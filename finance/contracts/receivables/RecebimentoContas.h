#pragma once

// The receipt at the counter of titles selected in the receivables query, apart from its dialog:
// the documents received against the titles' total with interest, the shortfall check and the
// right it needs, and the save of one receipt with its documents, its discount or surcharge or a
// balance title, every title dated and tied to it. The save is one transaction (the caller's when
// one is open): the titles are read under a lock and their total compared with the one the list
// showed, and tying them to the receipt must change every one of them, so a concurrent receipt
// rolls the whole back.

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

inline const QString SDocumentoDinheiro = QStringLiteral("Dinheiro");
inline const QString SDocumentoCheque = QStringLiteral("Cheque");
inline const QString SDocumentoCartao = QStringLiteral("Cartão");
inline const QString SHistoricoAcerto = QStringLiteral("Acerto de recebimento");

inline const QString SMsgDadosAlterados =
    QStringLiteral("Os dados foram alterados no servidor.\rClique em Atualizar e tente novamente.");
inline const QString SMsgDocumentosInsuficientes =
    QStringLiteral("Os documentos digitados não são suficientes para o recebimento dos títulos selecionados!.");
inline const QString SMsgSemDireitoMenor =
    QStringLiteral("Usuário sem permissão para recebimento de títulos com valor menor que o calculado.");
inline const QString SMsgConfirmaTituloSaldo =
    QStringLiteral("Confirma a geração de novo título a receber com a diferença do recebimento?");

struct TDocumentoRecebido {
    QString Numero;
    QDate DataRecebimento;
    QString Documento;
    QString Observacao;
    Currency Valor;
};

// The kind typed in a document row: "D"/"Din"/"Dinheiro", "C"/"Ch"/"Cheque", "Car"/"Cartao"/
// "Cartão" (trimmed, case ignored); empty gives empty; anything else raises the invalid-value
// message with the column's label.
QString DocumentoRecebido(const QString& Digitado);

// The check on closing with titles T (each title's total with interest in TotaisTitulos) and
// documents P: a P short of T by more than the smallest title raises the shortfall message; any P
// other than T needs the right to receive a different value.
void ConferirDocumentos(const std::vector<Currency>& TotaisTitulos, Currency Documentos, bool DireitoValorMenor);

struct TRecebimento {
    QList<int> Titulos;
    QDate DataRecebimento;
    // The titles' total with interest as the list showed it.
    Currency TotalTitulos;
    std::vector<TDocumentoRecebido> Documentos;
    int Usuario_Id = 0;
    bool DireitoValorMenor = false;
};

struct TTituloSaldo {
    int Recebimento_Id = 0;
    Currency Valor;
    // The earliest title's due date when later than today, else today.
    QDate DataVencimento;
    int Pessoa_Id_Cliente = 0;
    // 0 when the first title has none.
    int TipoDocumento_Id = 0;
    int Seccionamento_Id_Responsavel = 0;
};

// Asked when the documents fall short: true records the shortfall as a balance title instead of a
// discount, and then the balance title's step runs inside the receipt's transaction (its failure
// or cancellation, raised, rolls the receipt back).
using TPerguntaTituloSaldo = std::function<bool()>;
using TGravarTituloSaldo = std::function<void(const TTituloSaldo&)>;

// Saves the receipt; returns its id.
int GravarRecebimento(SqlConnection& Conexao, const TRecebimento& Recebimento,
                      const TPerguntaTituloSaldo& GerarTituloSaldo, const TGravarTituloSaldo& TituloSaldo);

// The balance title inserted as it stands (no registry screen): "Acerto de recebimento", launched
// today, numbered with its own id; returns its id.
int InserirTituloSaldo(SqlConnection& Conexao, const TTituloSaldo& Saldo);
