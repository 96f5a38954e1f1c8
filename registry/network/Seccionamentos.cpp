/*
 * Runs the SQL behind a section's registry: situations, intermediary-company history, gateway
 * fees, turnstile checks, deletion of details, sealed card tokens and the popup's history queries.
 * Functions that check before they write open a transaction, lock the section's row, read the
 * newest state and then insert, so the lock has to come before the read. The token functions share
 * one key, kept protected in the local settings; sealing and opening go through a helper that
 * raises when it is absent. Empty tokens are returned before that helper is reached. The history
 * functions hand back open queries owned by the caller.
 */
#include "Seccionamentos.h"

#include "DataProtection.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"

namespace {

// Serialises the checks and writes of one section's details across workstations.
void travarSeccionamento(SqlConnection& Conexao, int Seccionamento_Id)
{
    // The value read is dropped; the statement is run for its row lock, which lasts until the
    // surrounding transaction ends. A check and the write that relies on it must therefore share
    // one transaction, or another workstation can write between them.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Seccionamento WHERE Id = :Id FOR UPDATE"),
             {{"Id", Seccionamento_Id}});
}

bool tipoIgual(const QString& Tipo, const char* Nome)
{
    // The names are narrow literals holding accented letters, so they are decoded as UTF-8; read
    // as Latin-1, "Agência" would not match the stored type.
    return Tipo.compare(QString::fromUtf8(Nome), Qt::CaseInsensitive) == 0;
}

QString problemaTaxaAutomatica(const Exception& e)
{
    return QStringLiteral("Problemas ao inserir Seccionamento taxa administrativa automático: ") + e.message();
}

// The section's fee rows for the active road gateways it lacks, all of them or the one given.
int inserirTaxasGateways(SqlConnection& Conexao, int Seccionamento_Id, const Variant& Gateway_Id)
{
    try {
        // A null Gateway_Id switches its filter off, so one statement serves both callers. NOT
        // EXISTS makes a repeated call harmless: with three qualifying gateways and a fee already
        // there for one, the first call inserts 2 rows and the next 0. The bind names its type
        // because the variant may be null.
        return int(KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO SeccionamentoTaxaAdministrativa (Seccionamento_Id, Gateway_Id, Habilitado)
            SELECT :Seccionamento_Id, Gateway.Id, -1
              FROM KyPassagem.Gateway
             WHERE Gateway.Category = 'road'
               AND Gateway.Type <> 'qbx'
               AND Gateway.Active = 1
               AND (:Gateway_Id IS NULL OR Gateway.Id = :Gateway_Id)
               AND NOT EXISTS (SELECT 1 FROM SeccionamentoTaxaAdministrativa AS Existente
                                WHERE Existente.Seccionamento_Id = :Seccionamento_Id
                                  AND Existente.Gateway_Id = Gateway.Id)
             ORDER BY Gateway.Id)"),
                             {{"Seccionamento_Id", Seccionamento_Id}, {"Gateway_Id", Gateway_Id, ftInteger}}));
    } catch (const EAbort&) {
        // Caught ahead of the general handler, so an abort reaches the caller with its own type
        // instead of becoming an error message about fees.
        throw;
    } catch (const Exception& e) {
        throw Exception(problemaTaxaAutomatica(e));
    }
}

} // namespace

bool TipoComContrato(const QString& Tipo)
{
    // Both types accepted here include the one TipoComCartaoKycard accepts, so a section with the
    // card page also has the contracts page, but not the reverse.
    return tipoIgual(Tipo, "Agência de turismo") || tipoIgual(Tipo, "Agência terceirizada");
}

bool TipoComCartaoKycard(const QString& Tipo)
{
    return tipoIgual(Tipo, "Agência terceirizada");
}

void AdicionarSituacaoSeccionamento(SqlConnection& Conexao, int Seccionamento_Id, const QString& Situacao,
                                    const QString& Obs, int Usuario_Id)
{
    // Opened before the lock, so that the row stays locked from the reading of the current
    // situation to the insert. When the duplicate check raises, the commit below is not reached.
    SqlTransaction tx(Conexao);
    travarSeccionamento(Conexao, Seccionamento_Id);
    // The highest Id marks the current situation, not a date; rows are appended and older ones
    // stay as history.
    const QString atual = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Situacao FROM SeccionamentoSituacao
         WHERE Seccionamento_Id = :Seccionamento_Id
         ORDER BY Id DESC LIMIT 1)"),
                                   {{"Seccionamento_Id", Seccionamento_Id}})
                              .toString();
    // A section without any situation yields an empty text and accepts its first one. With
    // "Bloqueada" as the newest row, "BLOQUEADA" is refused, while "Normal" is appended.
    if (!atual.isEmpty() && atual.compare(Situacao, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("Esta situação já está ativa."));
    KyExecSQL(
        Conexao, QStringLiteral(R"(
        INSERT INTO SeccionamentoSituacao(Seccionamento_Id, Situacao, Obs, Usuario_Id)
        VALUES(:Seccionamento_Id, :Situacao, :Obs, :Usuario_Id))"),
        {{"Seccionamento_Id", Seccionamento_Id}, {"Situacao", Situacao}, {"Obs", Obs}, {"Usuario_Id", Usuario_Id}});
    tx.commit();
}

void GravarHistoricoAgenciadora(SqlConnection& Conexao, TUpdateKind Tipo, int Seccionamento_Id,
                                const QString& Seccionamento_Codigo, int Empresa_Pessoa_Id, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    const SqlBinds secao{{"Seccionamento_Id", Seccionamento_Id}};
    // Handled before the company is looked up, so deleting a section's history does not depend on
    // the company still being registered.
    if (Tipo == ukDelete) {
        KyExecSQL(Conexao,
                  QStringLiteral("DELETE FROM SeccionamentoAgenciadora WHERE Seccionamento_Id = :Seccionamento_Id"),
                  secao);
        tx.commit();
        return;
    }
    // The caller gives a person id, but the history column holds the Id of the PessoaEmpresa row.
    // The translation is needed both for the comparison with the newest row and for the insert.
    const Variant empresa =
        KyScalar(Conexao, QStringLiteral("SELECT Id FROM PessoaEmpresa WHERE Pessoa_Id = :Pessoa_Id"),
                 {{"Pessoa_Id", Empresa_Pessoa_Id}});
    if (empresa.isNullOrUnassigned())
        throw Exception(QStringLiteral("Empresa não cadastrada ou indisponível: %1").arg(Empresa_Pessoa_Id));
    // From here to the insert the newest row must not change; without the lock two workstations
    // could both see the old company and append the same new one twice.
    travarSeccionamento(Conexao, Seccionamento_Id);
    const Variant ultima = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Pessoa_Id_Empresa FROM SeccionamentoAgenciadora
         WHERE Seccionamento_Id = :Seccionamento_Id
         ORDER BY Id DESC LIMIT 1)"),
                                    secao);
    if (!ultima.isNullOrUnassigned() && ultima.toInt() == empresa.toInt())
        return;
    // The section is found by its code here, unlike in the other statements, which use its Id. The
    // time is read once and bound to both columns, so registration and update carry the same
    // instant in a new row.
    const Variant hora = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Func_HoraLocalSecc((SELECT Id FROM Seccionamento WHERE Codigo = :Secc_Codigo), CURRENT_TIMESTAMP))"),
                                  {{"Secc_Codigo", Seccionamento_Codigo}});
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO SeccionamentoAgenciadora(Seccionamento_Id, Pessoa_Id_Empresa, Usuario_Id, DataHoraRegistro,
                                             DataHoraAtualizacao)
        VALUES(:Seccionamento_Id, :Pessoa_Id_Empresa, :Usuario_Id, :HoraLocalSecc, :HoraLocalSecc))"),
              {{"Seccionamento_Id", Seccionamento_Id},
               {"Pessoa_Id_Empresa", empresa},
               {"Usuario_Id", Usuario_Id},
               {"HoraLocalSecc", hora, ftDateTime}});
    tx.commit();
}

int GerarTaxasAdministrativas(SqlConnection& Conexao, int Seccionamento_Id)
{
    // The empty variant binds as null and lifts the gateway filter, so every qualifying gateway is
    // considered.
    return inserirTaxasGateways(Conexao, Seccionamento_Id, Variant());
}

void InserirTaxaAdministrativa(SqlConnection& Conexao, int Seccionamento_Id, int Gateway_Id)
{
    // The row count is dropped: a gateway that is inactive, of another category or of the excluded
    // type adds nothing and raises nothing.
    inserirTaxasGateways(Conexao, Seccionamento_Id, Variant(Gateway_Id));
}

bool TaxaAdministrativaSobreposta(SqlConnection& Conexao, int Seccionamento_Id, int Gateway_Id,
                                  const QString& TipoTrecho, int Id)
{
    travarSeccionamento(Conexao, Seccionamento_Id);
    // Two fees clash when their stretch types are equal or either one is 'Ambos'. An existing
    // 'Ambos' thus clashes with whatever type is asked for, while two different specific types can
    // stand side by side. Excluding Id keeps a fee being edited from clashing with itself.
    return !KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id FROM SeccionamentoTaxaAdministrativa
         WHERE Seccionamento_Id = :Seccionamento_Id
           AND Gateway_Id = :Gateway_Id
           AND ((TipoTrecho = :TipoTrecho) OR (TipoTrecho = 'Ambos') OR (:TipoTrecho = 'Ambos'))
           AND Id <> :Id
         LIMIT 1)"),
                     {{"Seccionamento_Id", Seccionamento_Id},
                      {"Gateway_Id", Gateway_Id},
                      {"TipoTrecho", TipoTrecho},
                      {"Id", Id}})
                .isNullOrUnassigned();
}

QString TextoExclusaoTaxaAdministrativa(int Id, const QString& Seccionamento_Codigo, const QString& Seccionamento_Nome,
                                        int Gateway_Id, const QString& Gateway_Descricao, const QString& TipoValor,
                                        const Currency& Valor)
{
    // Joined with + rather than through arg(), so a percent sign inside a name or description
    // stays as it is. Lines end in CR LF, and a value of 1234.5 is formatted with two decimals and
    // a thousands separator.
    return QStringLiteral("Excluiu \r\nId: ") + QString::number(Id) + QStringLiteral("\r\n")
           + QStringLiteral("Seccionamento: ") + Seccionamento_Codigo + QStringLiteral(" - ") + Seccionamento_Nome
           + QStringLiteral("\r\n") + QStringLiteral("Gateway: ") + QString::number(Gateway_Id) + QStringLiteral(" - ")
           + Gateway_Descricao + QStringLiteral("\r\n") + QStringLiteral("Tipo: ") + TipoValor + QStringLiteral("\r\n")
           + QStringLiteral("Valor: ") + FormatCurr(QStringLiteral("#,##0.00"), Valor);
}

bool CatracaAtivaDuplicada(SqlConnection& Conexao, int Seccionamento_Id, int PessoaEmpresa_Id, int Id)
{
    travarSeccionamento(Conexao, Seccionamento_Id);
    // Inactive links do not count, so a company may have old links to the section beside one
    // active link. Excluding Id lets the active link itself be saved again.
    return !KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id FROM SeccionamentoCatracaEletronica
         WHERE PessoaEmpresa_Id = :PessoaEmpresa_Id
           AND Seccionamento_Id = :Seccionamento_Id
           AND Id <> :Id
           AND Ativo = 1
         ORDER BY Id DESC LIMIT 1)"),
                     {{"PessoaEmpresa_Id", PessoaEmpresa_Id}, {"Seccionamento_Id", Seccionamento_Id}, {"Id", Id}})
                .isNullOrUnassigned();
}

void ExcluirDetalhesSeccionamento(SqlConnection& Conexao, int Seccionamento_Id)
{
    SqlTransaction tx(Conexao);
    // Table names cannot be bound as parameters, so they are put into the text from this fixed
    // list; the section's id stays a bind. A failure on any table leaves the commit unreached. A
    // new detail table has to be added here to go with its section.
    for (const char* tabela : {"SeccionamentoSituacao", "SeccionamentoTaxaServico", "SeccionamentoTaxaAdministrativa",
                               "SeccionamentoCatracaEletronica", "SeccionamentoCartaoKycard", "SeccionamentoOrvita"})
        KyExecSQL(
            Conexao,
            QStringLiteral("DELETE FROM %1 WHERE Seccionamento_Id = :Seccionamento_Id").arg(QLatin1String(tabela)),
            {{"Seccionamento_Id", Seccionamento_Id}});
    tx.commit();
}

// ---- The card product's token

const QString ChaveConfigTokenKycard = QStringLiteral("ChaveTokenCartaoKycard");

// Gives an empty array in each failing case: nothing stored, a stored text that cannot be
// unprotected, or a key of the wrong length. Callers that need the key go through
// chaveTokenExigida, which turns the empty result into an exception.
QByteArray ChaveTokenKycard()
{
    const QString guardada = GetConfigLocal().ReadString(ChaveConfigTokenKycard);
    if (guardada.isEmpty())
        return {};
    bool ok = false;
    // Not const, because the clear base64 text is wiped as soon as it has been decoded.
    QString base64 = UnprotectText(guardada, &ok);
    const QByteArray chave = ok ? QByteArray::fromBase64(base64.toLatin1()) : QByteArray();
    WipeText(base64);
    return chave.size() == ProtectionKeySize ? chave : QByteArray();
}

void GravarChaveTokenKycard(const QString& ChaveBase64)
{
    // With this option a stray character makes the decoding return an empty array, which the
    // length check then refuses. By default Qt skips such characters, and a mistyped key could
    // pass as a different one.
    const QByteArray chave =
        QByteArray::fromBase64(ChaveBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (chave.size() != ProtectionKeySize)
        throw Exception(
            QStringLiteral("A chave dos tokens do Cartão Kycard deve ter %1 bytes em base64.").arg(ProtectionKeySize));
    // What gets protected is the trimmed base64 text, not the decoded bytes, because
    // ChaveTokenKycard decodes base64 after unprotecting.
    GetConfigLocal().WriteString(ChaveConfigTokenKycard, ProtectText(ChaveBase64.trimmed()));
}

namespace {

QByteArray chaveTokenExigida()
{
    const QByteArray chave = ChaveTokenKycard();
    // Stops sealing before anything is written, so a missing key cannot lead to a token stored in
    // clear.
    if (chave.isEmpty())
        throw Exception(QStringLiteral("A chave dos tokens do Cartão Kycard não está configurada nesta estação; "
                                       "nenhum token pode ser gravado ou lido."));
    return chave;
}

} // namespace

bool TokenKycardSelado(const QString& Valor)
{
    // Needs no key; a true result says how the value looks, not that it opens under this
    // workstation's key.
    return IsProtectedText(Valor);
}

QString SelarTokenKycard(const QString& Token)
{
    // Tested before the key is asked for, so a record without a token can be handled on a
    // workstation that has no key.
    if (Token.isEmpty())
        return Token;
    return ProtectTextWithKey(Token, chaveTokenExigida());
}

QString AbrirTokenKycard(const QString& Selado)
{
    if (Selado.isEmpty())
        return Selado;
    bool ok = false;
    const QString token = UnprotectTextWithKey(Selado, chaveTokenExigida(), &ok);
    // Raising keeps a failed opening from being taken for an empty token.
    if (!ok)
        throw Exception(QStringLiteral("O token do Cartão Kycard não pode ser aberto com a chave desta estação."));
    return token;
}

QString TokenKycardParaGravar(const QString& Valor)
{
    if (Valor.isEmpty())
        return Valor;
    const QByteArray chave = chaveTokenExigida();
    bool ok = false;
    // The value is opened just to learn whether it is already sealed under this key; the clear
    // text is wiped unused. Going by the opening rather than by the prefix means a typed token
    // that merely starts like a sealed one is still sealed. Passing the result through again
    // leaves it unchanged.
    QString aberto = UnprotectTextWithKey(Valor, chave, &ok);
    WipeText(aberto);
    return ok ? Valor : ProtectTextWithKey(Valor, chave);
}

int SelarTokensKycardEmClaro(SqlConnection& Conexao, int Seccionamento_Id)
{
    // Values starting with 'ky1:' count as sealed. A null token meets neither comparison and is
    // left out along with the empty ones.
    auto claros = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Id, Token FROM SeccionamentoCartaoKycard
         WHERE Seccionamento_Id = :Seccionamento_Id
           AND Token <> ''
           AND Token NOT LIKE 'ky1:%')"),
                              {{"Seccionamento_Id", Seccionamento_Id}});
    // Comes before the key is required, so sections with nothing left to seal work on workstations
    // without it.
    if (claros->IsEmpty())
        return 0;
    const QByteArray chave = chaveTokenExigida();
    SqlTransaction tx(Conexao);
    int selados = 0;
    for (claros->First(); !claros->Eof(); claros->Next()) {
        QString claro = claros->FieldByName("Token").AsString();
        // Only the value read is replaced: one written meanwhile by another workstation stays.
        selados += int(KyExecSQL(Conexao, QStringLiteral(R"(
            UPDATE SeccionamentoCartaoKycard SET Token = :Selado WHERE Id = :Id AND Token = :Claro)"),
                                 {{"Selado", ProtectTextWithKey(claro, chave)},
                                  {"Id", claros->FieldByName("Id").Value()},
                                  {"Claro", claro}}));
        WipeText(claro);
    }
    tx.commit();
    // Counts rows really updated, so it can be lower than the number read when a token was changed
    // in the meantime.
    return selados;
}

// ---- Popup histories

const char* const EntidadesAuditoriaSeccionamento[7] = {"Seccionamento",
                                                        "SeccionamentoTaxaServico",
                                                        "SeccionamentoBPeEmpresa",
                                                        "SeccionamentoAgenciadora",
                                                        "SeccionamentoCatracaEletronica",
                                                        "SeccionamentoSituacao",
                                                        "SeccionamentoTaxaAdministrativa"};

QString SqlAuditoriaSeccionamento()
{
    // Each entity's newest rows read backwards along the entity-and-row index, at most the limit of
    // each, then the newest of them all: the rows read stay bounded however large the audit grows.
    QStringList porEntidade;
    // Cutting each entity at the overall limit loses nothing, since the 50,000 newest rows of all
    // cannot include more than 50,000 of one. The outer query thus sorts at most 7 x 50,000 =
    // 350,000 ids. Joining the users here already keeps rows without a user from using up places.
    for (const char* e : EntidadesAuditoriaSeccionamento)
        porEntidade << QStringLiteral(R"(
            (SELECT Recente.Id
               FROM Historico.Historico AS Recente FORCE INDEX (IX_Historico_EntidadeId)
               STRAIGHT_JOIN Usuarios ON Usuarios.IdUser = Recente.Usuario
              WHERE Recente.Entidade = '%1'
              ORDER BY Recente.Id DESC
              LIMIT 50000))")
                           .arg(QLatin1String(e));
    // Ids alone pass through the union and the last cut; the wide columns are fetched afterwards
    // for the surviving rows. STRAIGHT_JOIN keeps MySQL reading from that short list towards the
    // audit table.
    return QStringLiteral(R"(
        SELECT Historico.DataOperacao,
               Historico.HoraOperacao,
               Historico.Operacao,
               Historico.Entidade,
               Historico.Atributo,
               Historico.Chave,
               Historico.Valor,
               Usuarios.Nome
          FROM (SELECT PorEntidade.Id
                  FROM (%1) AS PorEntidade
                 ORDER BY PorEntidade.Id DESC
                 LIMIT 50000) AS Ultimos
          STRAIGHT_JOIN Historico.Historico ON Historico.Historico.Id = Ultimos.Id
          STRAIGHT_JOIN Usuarios ON Usuarios.IdUser = Historico.Historico.Usuario
         ORDER BY Historico.Id DESC)")
        .arg(porEntidade.join(QStringLiteral(" UNION ALL ")));
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarAuditoriaSeccionamento(SqlConnection& Conexao)
{
    return KyOpenQuery(Conexao, SqlAuditoriaSeccionamento());
}

void HistoricoValorGetText(Field& Sender, QString& Text, bool)
{
    // Shortens the displayed text and leaves the field's value whole.
    Text = Sender.AsString().left(100);
}

void PrepararGradeAuditoriaSeccionamento(DataSet& Auditoria)
{
    SetFieldsDisplay(Auditoria, {{"DataOperacao", "Data", 12},
                                 {"HoraOperacao", "Hora", 10},
                                 {"Entidade", "Entidade", 25},
                                 {"Atributo", "Atributo", 30},
                                 {"Chave", "Chave", 8},
                                 {"Valor", "Valor", 30},
                                 {"Nome", "Usuário", 25}});
    // The query still delivers the operation, so code can read it from the row although the grid
    // does not show it.
    Auditoria.FieldByName("Operacao").setVisible(false);
    Auditoria.FieldByName("Valor").OnGetText = HistoricoValorGetText;
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarHistoricoBloqueioReserva(SqlConnection& Conexao, int Seccionamento_Id)
{
    // Chave holds row ids of many entities, so entity and attribute must be filtered with it. A
    // value of 1 reads as 'Habilitou'; any other, null included, reads as 'Desabilitou'.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CONCAT(Historico.DataOperacao, ' ', Historico.HoraOperacao) AS DataHoraOperacao,
               ('Bloqueio de reserva de poltronas') AS Campo,
               IF(Historico.Valor = 1, 'Habilitou', 'Desabilitou') AS Operacao,
               Usuarios.Nome
          FROM Historico.Historico
          JOIN Usuarios ON Usuarios.IdUser = Historico.Historico.Usuario
         WHERE Historico.Chave = :Seccionamento_Id
           AND Historico.Entidade = 'Seccionamento'
           AND Historico.Atributo = 'BloquearReservaPoltrona'
         ORDER BY DataHoraOperacao DESC)"),
                       {{"Seccionamento_Id", Seccionamento_Id}});
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarSeccionamentosRetaguarda(SqlConnection& Conexao)
{
    return KyOpenQuery(
        Conexao, QStringLiteral("SELECT Codigo, Nome FROM Seccionamento WHERE RetaguardaGlobus = 1 ORDER BY Codigo"));
}
