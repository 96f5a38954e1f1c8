/*
 * Loads a short range of ticket rows into an in-memory list and turns a post or delete on that
 * list into SQL on the database. The table in Colunas drives the SELECT, the fields' captions and
 * rights, the typed-value rules, the comparison of texts and the history rows. An edit starts in
 * antesDeEditar, which keeps the texts in OldValues, passes through the fields' OnSetText
 * handlers, and ends at post in gravar, which writes the columns whose text differs. A delete goes
 * through excluir. CarregarPassagens has to come first, since the handlers work on the current
 * record of the loaded list.
 */
#include "AlteracaoPassagem.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMultiInsert.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlTransaction.h"
#include "uEvento.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <vector>

namespace {

// '%s' receives the field's display label, so the message shows the caption of the form in use.
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
const QString SPassagemECF = QStringLiteral(
    "Não é possivel alterar os dados desta passagem\rPois se trata de uma passagem com emissão em \"ECF FISCAL\"");

// How a typed value reaches its column.
enum class TRegra { Nenhuma, Zeros5, Digitos10Brancos, Maiuscula5Brancos, Digitos10Zeros, Zeros4, Data, Dinheiro };

// One column with its look and rights in both forms. Nome serves as column name in the SQL, field
// name in the list and Atributo in the history, so it must match the database.
struct TColunaAlteracao {
    const char* Nome;
    const char* RotuloAmplo;
    int LarguraAmpla;
    const char* RotuloRestrito;
    int LarguraRestrita;
    // CarregarPassagens turns a false here into a read-only field, in the wide or the narrow form
    // respectively.
    bool EditavelAmplo;
    bool EditavelRestrito;
    bool OcultaRestrito;
    TRegra Regra;
};

// The columns in the query's order, as each form shows them.
const std::vector<TColunaAlteracao>& Colunas()
{
    using R = TRegra;
    // An entry added here extends the SELECT, the comparison and the history at once. Id must
    // stay, although neither form can edit it, because saving, deleting and the fiscal printer
    // check find the row by it. ExcBag, with true, false, true, is editable in the wide form and
    // read-only and hidden in the narrow one.
    static const std::vector<TColunaAlteracao> c = {
        {"Id", "Id", 8, "Id", 8, false, false, true, R::Nenhuma},
        {"Codigo", "Empresa", 5, "Empresa", 5, true, false, false, R::Zeros5},
        {"Modelo", "Modelo", 10, "Modelo", 10, true, false, false, R::Digitos10Brancos},
        {"Serie", "Série", 5, "Série", 5, true, false, false, R::Maiuscula5Brancos},
        {"Bilhete", "Bilhete", 10, "Bilhete", 10, true, false, false, R::Digitos10Zeros},
        {"Venda", "D. venda", 10, "Data venda", 10, true, false, false, R::Data},
        {"Saida", "D. saída", 10, "Data saída", 10, false, false, false, R::Nenhuma},
        {"CodOrig", "Origem", 5, "Origem", 10, true, false, false, R::Zeros4},
        {"CodDes", "Destino", 5, "Destino", 10, true, false, false, R::Zeros4},
        {"CodEmb", "Embarque", 5, "Embarque", 10, false, false, false, R::Nenhuma},
        {"Desemb", "Desembarque", 5, "Desembarque", 10, false, false, false, R::Nenhuma},
        {"Tarifa", "Tarifa", 8, "Tarifa", 10, true, true, false, R::Dinheiro},
        {"Seguro", "Seguro", 8, "Seguro", 10, true, true, false, R::Dinheiro},
        {"TaxaEmb", "Tx. embarque", 8, "Tx. Embarque", 10, true, true, false, R::Dinheiro},
        {"Balsa", "Balsa", 8, "Balsa", 10, true, true, false, R::Dinheiro},
        {"Pedagio", "Pedágio", 8, "Pedágio", 10, true, true, false, R::Dinheiro},
        {"ExcBag", "Exc. bagagem", 8, "Exc. bagagem", 10, true, false, true, R::Dinheiro},
        {"CodAgExt", "Agência", 5, "Agência", 7, true, true, false, R::Zeros4},
        {"TipoBilh", "Tipo bilhete", 2, "Tipo", 7, true, true, false, R::Nenhuma},
        {"SitBilh", "Sit. bilhete", 2, "Situção", 7, false, false, false, R::Nenhuma},
        {"Class", "Classificação", 2, "Classificação", 2, true, false, true, R::Nenhuma},
        {"CodOAg", "Tipo Rmd", 5, "Tipo Rmd", 5, true, false, true, R::Zeros4},
        {"TipLin", "Tipo linha", 5, "Tipo linha", 5, true, false, true, R::Nenhuma},
        {"NumRMD", "Num. Rmd", 6, "Num. Rmd", 6, true, false, true, R::Nenhuma},
        {"DataCaixa", "Data caixa", 8, "Data caixa", 10, true, false, false, R::Data},
    };
    return c;
}

// The pointer stays good because the table is a constant static; an unknown name gives null, which
// Normalizar handles.
const TColunaAlteracao* Coluna(const QString& Nome)
{
    for (const TColunaAlteracao& c : Colunas())
        if (Nome == QLatin1String(c.Nome))
            return &c;
    return nullptr;
}

// "12.345-6" gives "123456"; a text without digits gives an empty one.
QString SoDigitos(const QString& t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// The columns' texts of the current record.
QHash<QString, QString> Textos(TKyClientDataSet& ds)
{
    QHash<QString, QString> r;
    for (const TColunaAlteracao& c : Colunas()) {
        const Field& f = ds.FieldByName(QLatin1String(c.Nome));
        // NULL and an empty text both come out empty, so a change between the two does not count
        // when gravar compares.
        r.insert(QLatin1String(c.Nome), f.IsNull() ? QString() : f.AsString());
    }
    return r;
}

} // namespace

// The list's events carry the database work. BeforeInsert throws on every insert, so tickets can
// be corrected or deleted here but not added. The handlers hold this, which fits a class that
// cannot be copied.
TAlteracaoPassagem::TAlteracaoPassagem(TDM& Modulo, TFormaAlteracao Forma)
    : FModulo(Modulo), FForma(Forma), FPassagem(std::make_unique<TKyClientDataSet>())
{
    FPassagem->setObjectName(QStringLiteral("QPassagem"));
    FPassagem->BeforeEdit = [this](DataSet&) { antesDeEditar(); };
    FPassagem->BeforePost = [this](DataSet&) { gravar(); };
    FPassagem->BeforeInsert = [](DataSet&) { throw EAbort(); };
    FPassagem->BeforeDelete = [this](DataSet&) { excluir(); };
}

// Defaulted here and not in the header, where TKyClientDataSet is only declared: unique_ptr needs
// the complete type to delete it.
TAlteracaoPassagem::~TAlteracaoPassagem() = default;

// Blank text gives an empty result in a column with a rule, while a column without one, or an
// unknown name, gets its text back untrimmed.
QString TAlteracaoPassagem::Normalizar(const QString& Nome, const QString& Texto)
{
    const TColunaAlteracao* c = Coluna(Nome);
    const QString t = Texto.trimmed();
    if (!c || t.isEmpty())
        return c && c->Regra != TRegra::Nenhuma ? QString() : Texto;
    switch (c->Regra) {
    // "12" becomes "00012"; padding does not cut, so "123456" stays as it is.
    case TRegra::Zeros5: return t.rightJustified(5, u'0');
    case TRegra::Zeros4: return t.rightJustified(4, u'0');
    case TRegra::Digitos10Brancos: {
        // Other characters go first, then the last ten digits count: "A-12" becomes eight blanks
        // and "12", and "12345678901" becomes "2345678901".
        const QString d = SoDigitos(t);
        return d.isEmpty() ? QString() : d.right(10).rightJustified(10, u' ');
    }
    // "ab" becomes three blanks and "AB"; of a longer text the last five characters remain.
    case TRegra::Maiuscula5Brancos: return t.toUpper().right(5).rightJustified(5, u' ');
    case TRegra::Digitos10Zeros: {
        const QString d = SoDigitos(t);
        return d.isEmpty() ? QString() : d.right(10).rightJustified(10, u'0');
    }
    // Data and Dinheiro texts come back unchanged, since those fields have OnSetText handlers of
    // their own.
    default: return Texto;
    }
}

void TAlteracaoPassagem::CarregarPassagens(const TParametrosAlteracao& P)
{
    const QString inicial = P.BilheteInicial.trimmed();
    const QString final = P.BilheteFinal.trimmed().isEmpty() ? inicial : P.BilheteFinal.trimmed();
    // The difference is what counts: 1 to 101 gives 100 and passes, 1 to 102 gives 101 and is
    // refused. A last number below the first gives a negative difference, passes here and then
    // matches nothing in the BETWEEN.
    if (final.toLongLong() - inicial.toLongLong() > MaximoRegistros)
        RaiseError(QStringLiteral("A consulta excedeu o máximo de %d registros permitidos!")
                       .replace(QLatin1String("%d"), QString::number(MaximoRegistros)));
    const QString modelo = P.Modelo.trimmed();
    // BPE and CON are matched as prefixes and VOUCHER as the whole model, all regardless of case,
    // so "bpe1" is refused too.
    if (modelo.left(3).compare(QLatin1String("BPE"), Qt::CaseInsensitive) == 0
        || modelo.compare(QLatin1String("VOUCHER"), Qt::CaseInsensitive) == 0
        || modelo.left(3).compare(QLatin1String("CON"), Qt::CaseInsensitive) == 0)
        RaiseError(QStringLiteral("Não é possível alterar os dados da passagem.\rPassagem do tipo BP-e, Voucher ou "
                                  "Contingência!"));
    QStringList nomes;
    for (const TColunaAlteracao& c : Colunas())
        nomes << QLatin1String(c.Nome);
    // Model and series are padded with leading blanks and the numbers with zeros, the same shapes
    // Normalizar produces. Equal length makes text order agree with numeric order: 5 to 12 becomes
    // "0000000005" to "0000000012".
    auto q = KyOpenQuery(FModulo.Connection,
                         QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", "))
                             + QStringLiteral(" FROM RoDaz.MVDQA50 WHERE Codigo = :Codigo AND Modelo = :Modelo"
                                              " AND Serie = :Serie AND Bilhete BETWEEN :Inicial AND :Final"
                                              " ORDER BY Bilhete"),
                         {{"Codigo", P.Empresa.trimmed()},
                          {"Modelo", modelo.rightJustified(10, u' ')},
                          {"Serie", P.Serie.trimmed().rightJustified(5, u' ')},
                          {"Inicial", inicial.rightJustified(10, u'0')},
                          {"Final", final.rightJustified(10, u'0')}});
    // Texts kept from an edit in the former list must not serve as the baseline for the new one.
    OldValues.clear();
    // Filled with the events off: the rows come from the database as they are.
    {
        // BeforeInsert throws and BeforePost writes to the database, so neither may run while the
        // rows are filled in. The guard puts both back even when the load throws.
        auto antes = std::exchange(FPassagem->BeforeInsert, nullptr);
        auto post = std::exchange(FPassagem->BeforePost, nullptr);
        const auto religar = qScopeGuard([&]() noexcept {
            FPassagem->BeforeInsert = std::move(antes);
            FPassagem->BeforePost = std::move(post);
        });
        FPassagem->LoadFromDataSet(*q);
    }
    if (FPassagem->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const bool ampla = FForma == TFormaAlteracao::Ampla;
    for (const TColunaAlteracao& c : Colunas()) {
        Field& f = FPassagem->FieldByName(QLatin1String(c.Nome));
        f.setDisplayLabel(QString::fromUtf8(ampla ? c.RotuloAmplo : c.RotuloRestrito));
        f.setDisplayWidth(ampla ? c.LarguraAmpla : c.LarguraRestrita);
        f.setReadOnly(!(ampla ? c.EditavelAmplo : c.EditavelRestrito));
        f.setVisible(ampla || !c.OcultaRestrito);
        const TRegra regra = c.Regra;
        if (regra == TRegra::Dinheiro) {
            f.setDisplayFormat(QStringLiteral("#,##0.00"));
            // Empty means NULL, not zero, and a typed -5 is stored as 5. Text that is no amount
            // raises before the field is set.
            f.OnSetText = [](Field& Campo, const QString& Texto) {
                if (Texto.trimmed().isEmpty()) {
                    Campo.setValue(Variant::null());
                    return;
                }
                const std::optional<Currency> v = TryStrToCurr(Texto.trimmed());
                if (!v)
                    RaiseErrorFmt(SValorInvalido, {Campo.DisplayLabel()});
                // The amount without its sign.
                Campo.setAsCurrency(*v < Currency() ? -*v : *v);
            };
        } else if (regra == TRegra::Data) {
            f.OnSetText = [](Field& Campo, const QString& Texto) { GetEvento().DataSetText(Campo, Texto); };
        } else if (regra != TRegra::Nenhuma) {
            // An empty result is stored as NULL, so a model typed without a single digit clears
            // the column.
            f.OnSetText = [](Field& Campo, const QString& Texto) {
                const QString v = Normalizar(Campo.FieldName(), Texto);
                Campo.setValue(v.isEmpty() ? Variant::null() : Variant(v));
            };
        }
    }
    FPassagem->First();
}

// Refuses a ticket that has a row in VendaItemECF. With Travar the ticket's row is locked first;
// the lock lasts no longer than the caller's transaction, so gravar and excluir open theirs before
// calling.
void TAlteracaoPassagem::verificarECF(int Id, bool Travar)
{
    if (Travar)
        KyScalar(FModulo.Connection, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = :Id FOR UPDATE"),
                 {{"Id", Id}});
    if (!KyScalar(FModulo.Connection, QStringLiteral("SELECT 1 FROM VendaItemECF WHERE MVDQA50_Id = :Id LIMIT 1"),
                  {{"Id", Id}})
             .isNullOrUnassigned()) {
        // The edit is dropped before raising, so the refused changes do not stay in the list.
        if (FPassagem->IsEditing())
            FPassagem->Cancel();
        RaiseError(SPassagemECF);
    }
}

// An early check without a lock, which gravar and the wide form's delete repeat under one before
// they write. A closed or empty list passes silently.
void TAlteracaoPassagem::VerificarECF()
{
    if (FPassagem->Active() && !FPassagem->IsEmpty())
        verificarECF(FPassagem->FieldByName("Id").AsInteger(), false);
}

void TAlteracaoPassagem::antesDeEditar()
{
    // The wide form refuses as the edit starts, before OldValues is replaced; the narrow one meets
    // the check only in gravar.
    if (FForma == TFormaAlteracao::Ampla)
        VerificarECF();
    OldValues = Textos(*FPassagem);
}

// Adds one row for each column found in Valores; the table is walked because the hash has no order
// of its own. Date and time come from the database server, and a session without a user id gives a
// NULL Usuario.
void TAlteracaoPassagem::gravarHistorico(const char* Operacao, int Id, const QHash<QString, QString>& Valores)
{
    const QString usuario = GetSession().GetAsString("Usuario_Id");
    KyMultiInsert h(FModulo.Connection, QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave,"
                                                       " Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)"));
    // In the columns' order.
    for (const TColunaAlteracao& c : Colunas()) {
        const auto it = Valores.find(QLatin1String(c.Nome));
        if (it == Valores.end())
            continue;
        h.Add({QString::fromLatin1(Operacao), QStringLiteral("MVDQA50"), Id, QString::fromLatin1(c.Nome), *it, 1,
               usuario.isEmpty() ? Variant::null() : Variant(usuario.toInt())},
              QStringLiteral("(%1, %2, %3, %4, %5, %6, CURRENT_DATE, CURRENT_TIME, %7)"));
    }
    h.Send();
}

// Updates just the columns whose text differs from OldValues. An exception on the way leaves
// before the commit and before the clear, so the baseline is still there for another post.
void TAlteracaoPassagem::gravar()
{
    const int id = FPassagem->FieldByName("Id").AsInteger();
    const QHash<QString, QString> agora = Textos(*FPassagem);
    // The save and its audit rows commit together, after the check under the ticket's lock.
    SqlTransaction tx(FModulo.Connection);
    verificarECF(id, true);
    QStringList atribuicoes;
    SqlBinds binds;
    QHash<QString, QString> historico;
    for (const TColunaAlteracao& c : Colunas()) {
        const QString nome = QLatin1String(c.Nome);
        // A column without a baseline is skipped as well, so with OldValues empty nothing is
        // written.
        if (!OldValues.contains(nome) || agora.value(nome) == OldValues.value(nome))
            continue;
        const Field& f = FPassagem->FieldByName(nome);
        // The name joined into the SQL comes from the constant table, not from typed text; the
        // value travels as a bind with the field's own type.
        atribuicoes << nome + QStringLiteral(" = :") + nome;
        binds.push_back({c.Nome, f.Value(), f.DataType()});
        // The wide form records the new text, the narrow one the text it replaces: for a Tarifa
        // changed from 10 to 12, the history gets 12 or 10.
        historico.insert(nome, FForma == TFormaAlteracao::Ampla ? agora.value(nome) : OldValues.value(nome));
    }
    // A post without changes sends neither UPDATE nor history.
    if (!atribuicoes.isEmpty()) {
        binds.push_back({"Id", id});
        KyExecSQL(FModulo.Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET ") + atribuicoes.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE Id = :Id"),
                  binds);
        gravarHistorico("Alteracao", id, historico);
    }
    tx.commit();
    OldValues.clear();
}

void TAlteracaoPassagem::excluir()
{
    // The narrow form deletes nothing.
    if (FForma == TFormaAlteracao::Restrita) {
        // A ticket from a fiscal printer gets its own message; for the others EAbort ends the
        // delete, so this branch never falls through.
        VerificarECF();
        throw EAbort();
    }
    const int id = FPassagem->FieldByName("Id").AsInteger();
    const QHash<QString, QString> agora = Textos(*FPassagem);
    SqlTransaction tx(FModulo.Connection);
    verificarECF(id, true);
    QHash<QString, QString> historico;
    // With OldValues empty, each column that has a text differs from the missing entry and gets a
    // row, while NULL columns get none.
    for (auto it = agora.begin(); it != agora.end(); ++it)
        if (it.value() != OldValues.value(it.key()))
            historico.insert(it.key(), it.value());
    gravarHistorico("Exclusao", id, historico);
    // The keys as the row stores them now, read under its lock.
    auto p = KyOpenQuery(FModulo.Connection,
                         QStringLiteral("SELECT Codigo, Modelo, Serie, Bilhete FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                         {{"Id", id}});
    // If the row is gone there are no keys, and the stock update and both deletes are skipped.
    if (!p->IsEmpty()) {
        const QString codigo = p->FieldByName("Codigo").AsString();
        const QString modelo = p->FieldByName("Modelo").AsString();
        const QString serie = p->FieldByName("Serie").AsString();
        // The stock update below takes this as an integer, "0000000123" as 123, and the other keys
        // trimmed.
        const QString bilhete = p->FieldByName("Bilhete").AsString();
        // The printed form goes back to stock as not used.
        KyExecSQL(FModulo.Connection, QStringLiteral(R"(
            UPDATE ProdutoIndividual
              JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
              JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
              JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
              JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
              JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
               SET ProdutoIndividual.Utilizado = 0
             WHERE PessoaEmpresa.Codigo = :Codigo AND ModeloImpresso.Codigo = :Modelo
               AND SerieImpresso.Codigo = :Serie AND ProdutoIndividual.Numero = :Numero)"),
                  {{"Codigo", codigo.trimmed()},
                   {"Modelo", modelo.trimmed()},
                   {"Serie", serie.trimmed()},
                   {"Numero", bilhete.toLongLong()}});
        // Here the keys go in exactly as read, padding included, unlike in the stock update.
        KyExecSQL(FModulo.Connection,
                  QStringLiteral("DELETE FROM RoDaz.MZVDA63 WHERE cCodigo = :Codigo AND cMod = :Modelo"
                                 " AND cSerie = :Serie AND cBilhet = :Bilhete"),
                  {{"Codigo", codigo}, {"Modelo", modelo}, {"Serie", serie}, {"Bilhete", bilhete}});
        KyExecSQL(FModulo.Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Id = :Id"), {{"Id", id}});
    }
    tx.commit();
    OldValues.clear();
}
