#pragma once

// BP-e documents of a fixture written into the store the emission service keeps (schema BPe):
// the access key, the emission message in the national layout with the values the statements
// read, the authority's reply with its receipt date-time, the document row and its events.
// Money is given in cents; a document's total, amount paid and ICMS base follow from its parts
// unless given.

#include <QDateTime>
#include <QString>

#include <cstdint>

class SqlConnection;

struct KyBPeDocumentoTeste {
    QString CNPJ = QStringLiteral("11222333000181"); // as stored: leading zeros may be left out
    QString IBGEUF = QStringLiteral("50");
    int Serie = 1;
    int Numero = 1;
    // The sale item's id for series below 900 (the key's numeric code).
    int CodigoNumerico = 0;
    // Empty: the key's check digit computed from the other 43.
    QString DigitoVerificador;
    QString Situacao = QStringLiteral("AUTORIZADO");
    QDateTime Emissao;
    QDateTime Embarque;
    // The reply's dhRecbto (Emissao when not valid).
    QDateTime Recebimento;
    int Substituido_Id = 0; // the BPe.BPe row this one replaces
    QString TipoSubstituicao;
    QString ChaveSubstituida; // infBPeSub/chBPe
    QString UFEmitente = QStringLiteral("MS");
    QString NomeEmitente = QStringLiteral("VIAÇÃO PANTANAL LTDA");
    QString LocOrigCodigo = QStringLiteral("5002704"), LocOrigNome = QStringLiteral("CAMPO GRANDE");
    QString LocDestCodigo = QStringLiteral("5003702"), LocDestNome = QStringLiteral("DOURADOS");
    std::int64_t Tarifa = 10000, Pedagio = 0, TaxaEmbarque = 0, Seguro = 0, Outros = 0;
    std::int64_t Desconto = 0;
    QString TipoDesconto, DescricaoDesconto;
    QString CST = QStringLiteral("00");
    std::int64_t BaseCalculo = -1; // -1: the amount paid
    int AliquotaICMS = 1700;       // hundredths of a per cent
    // Written as the message when not empty (a document the loader does not compose).
    QString Mensagem;
    // Emission messages of the key stored besides the accepted one (rejected retries).
    int EmissoesRecusadas = 0;
};

struct KyBPeGravado {
    int ChaveAcesso_Id = 0;
    int BPe_Id = 0;
    int Transacao_Id = 0;
    QString Chave;
};

// The 27 states with their IBGE codes into BPe.UF.
void KyBPeGravarUFs(SqlConnection& Conexao);
// The document's message as the emission service stores it.
QString KyBPeXml(const KyBPeDocumentoTeste& D, const QString& Chave);
// The key text the document's parts compose (check digit included).
QString KyBPeChave(const KyBPeDocumentoTeste& D);
KyBPeGravado KyBPeGravarDocumento(SqlConnection& Conexao, const KyBPeDocumentoTeste& D);
// An event message of the key (Tipo of the transaction, accepted or not with its status code) and,
// when TipoEvento is not empty, the event row; the transaction's id.
int KyBPeGravarEvento(SqlConnection& Conexao, int ChaveAcesso_Id, const QString& TipoTransacao, int Sucesso,
                      int CodigoStatus, const QDateTime& Registro, const QString& TipoEvento = QString());
