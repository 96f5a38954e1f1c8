/*
 * Resolves address codes against the postal tables and writes what it finds into the host's
 * dataset. Input comes in by typed text, through the handlers that LigarEventos installs, or by
 * the three search buttons, and a typed postcode is tried against five tables in turn. Results go
 * through escrever, which skips unbound edits, and escreverCampo, which forces the value into a
 * named field. The edits must be bound before LigarEventos runs, and edtCEP needs a source in any
 * case, because the dataset is reached through it. ValidarEndereco reads the same fields back
 * before a save.
 */
#include "uFrameEndereco.h"

#include "DataModule.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uControlesDB.h"
#include "uRegistros.h"

#include <QLineEdit>
#include <QRect>

namespace fend {

// In these messages %d takes the code that was looked up, while the %s of kMsgCEP takes the
// postcode reduced to its digits.
const QString kMsgLocalidade = QStringLiteral("Localidade não cadastrada ou indisponivel: %d");
const QString kMsgBairro = QStringLiteral("Localidade bairro não cadastrado ou indisponível: %d");
const QString kMsgLogradouro = QStringLiteral("Localidade logradouro não cadastrado ou indisponível: %d");
const QString kMsgCEP = QStringLiteral("Número de CEP inválido: %s");
const QString kMsgEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString kLocalidadeCEP_Id = QStringLiteral("LocalidadeCEP_Id");

// The locality with its state and country, shared by every look-up that lands on a locality.
const QString kJoinLocalidade = QStringLiteral(" JOIN Localidade l ON l.Id = x.Localidade_Id"
                                               " LEFT JOIN UF uf ON uf.Id = l.UF_Id"
                                               " LEFT JOIN PaisRegiao pr ON pr.Id = uf.PaisRegiao_Id"
                                               " LEFT JOIN Pais p ON p.Id = IFNULL(pr.Pais_Id, uf.Pais_Id)");
// These columns rely on the aliases l, uf and p of kJoinLocalidade, so the two go into a query
// together, after a table aliased x that has a Localidade_Id. The country comes from the state's
// region when it has one, otherwise from the state itself.
const QString kColunasLocalidade =
    QStringLiteral("l.Id AS Localidade_Id, l.Nome AS Localidade_Nome, uf.Sigla AS UF_Sigla, p.Nome AS Pais_Nome");

// Postcodes are stored as numbers; the host sees their eight digits.
Variant cepTexto(const Variant& v)
{
    // Null stays Null here, since padding an empty text would turn it into "00000000".
    if (v.isNullOrUnassigned())
        return Variant::null();
    // A stored 1234567 has lost its leading zero and comes back as "01234567".
    return Variant(v.toString().rightJustified(8, QLatin1Char('0')));
}

// Text made only of spaces counts as blank, just like Null, so it cannot pass for a filled field
// in ValidarEndereco.
bool emBranco(const Variant& v)
{
    return v.isNullOrUnassigned() || v.toString().trimmed().isEmpty();
}

// Turns an empty text from a search record into Null, so that the host's field is cleared and does
// not hold an empty string.
Variant textoOuNulo(const QString& s)
{
    return s.isEmpty() ? Variant::null() : Variant(s);
}

} // namespace fend

// Creates the edits without source or field. Until the host binds them, valor answers Null for
// each and escrever does nothing.
TFrameEndereco::TFrameEndereco(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameEndereco"));
    auto edit = [this](const char* nome, const QString& rotulo, const QRect& r) {
        return controleDB<TKyDBEdit>(this, nome, nullptr, "", rotulo, r);
    };
    auto busca = [this](const char* nome, const QString& rotulo, const QRect& r) {
        return controleDB<TKyDBComboEdit>(this, nome, nullptr, "", rotulo, r);
    };
    // Names are read-only because they follow from the code beside them: they change through a
    // look-up, not by typing.
    auto leitura = [this](const char* nome, const QString& rotulo, const QRect& r) {
        auto* e = controleDB<TKyDBEdit>(this, nome, nullptr, "", rotulo, r);
        e->setReadOnly(true);
        return e;
    };
    edtCEP = edit("edtCEP", QStringLiteral("CEP"), QRect(8, 20, 90, 21));
    edtLocalidade_Id = busca("edtLocalidade_Id", QStringLiteral("Localidade"), QRect(104, 20, 80, 21));
    edtLocalidade_Nome = leitura("edtLocalidade_Nome", QString(), QRect(188, 20, 220, 21));
    edtUf_Sigla = leitura("edtUf_Sigla", QStringLiteral("UF"), QRect(412, 20, 40, 21));
    edtPais_Nome = leitura("edtPais_Nome", QStringLiteral("País"), QRect(456, 20, 130, 21));
    edtLocalidadeBairro_Id = busca("edtLocalidadeBairro_Id", QStringLiteral("Bairro"), QRect(8, 62, 80, 21));
    edtBairro_Nome = leitura("edtBairro_Nome", QString(), QRect(92, 62, 200, 21));
    edtLocalidadeLogradouro_Id =
        busca("edtLocalidadeLogradouro_Id", QStringLiteral("Logradouro"), QRect(296, 62, 80, 21));
    edtLogradouro_Nome = leitura("edtLogradouro_Nome", QString(), QRect(380, 62, 206, 21));
    edtLogradouro_Complemento =
        leitura("edtLogradouro_Complemento", QStringLiteral("Logradouro complemento"), QRect(8, 104, 200, 21));
    edtNumero = edit("edtNumero", QStringLiteral("Número"), QRect(212, 104, 70, 21));
    edtNumero->Editor()->setMaxLength(10);
    edtComplemento = edit("edtComplemento", QStringLiteral("Complemento"), QRect(286, 104, 200, 21));
    edtCaixaPostal = edit("edtCaixaPostal", QStringLiteral("Caixa postal"), QRect(490, 104, 96, 21));
    // The widest rows end at 586 (456 + 130, for instance), which leaves the 8 pixels of the left
    // margin on the right side too.
    setMinimumSize(594, 132);

    edtLocalidade_Id->OnButtonClick = [this](QObject* s) { edtLocalidade_IdButtonClick(s); };
    edtLocalidadeBairro_Id->OnButtonClick = [this](QObject* s) { edtLocalidadeBairro_IdButtonClick(s); };
    edtLocalidadeLogradouro_Id->OnButtonClick = [this](QObject* s) { edtLocalidadeLogradouro_IdButtonClick(s); };
}

void TFrameEndereco::Vincular(DataSource* Fonte)
{
    // LocalidadeCEP_Id is missing from this table because no edit shows it; the look-ups write it
    // by name through escreverCampo.
    const std::pair<TKyDBEdit*, const char*> ligacoes[] = {
        {edtCEP, "CEP"},
        {edtLocalidade_Id, "Localidade_Id"},
        {edtLocalidade_Nome, "Localidade_Nome"},
        {edtUf_Sigla, "UF_Sigla"},
        {edtPais_Nome, "Pais_Nome"},
        {edtLocalidadeBairro_Id, "LocalidadeBairro_Id"},
        {edtBairro_Nome, "Bairro_Nome"},
        {edtLocalidadeLogradouro_Id, "LocalidadeLogradouro_Id"},
        {edtLogradouro_Nome, "Logradouro_Nome"},
        {edtLogradouro_Complemento, "Logradouro_Complemento"},
        {edtNumero, "Numero"},
        {edtComplemento, "Complemento"},
        {edtCaixaPostal, "CaixaPostal"},
    };
    for (const auto& [edit, campo] : ligacoes) {
        edit->setDataSource(Fonte);
        edit->setDataField(QString::fromLatin1(campo));
    }
}

::DataSet* TFrameEndereco::DataSet() const
{
    ::DataSource* source = edtCEP->DataSource();
    // Null when edtCEP has no source, even if other edits are bound.
    return source ? source->DataSet() : nullptr;
}

::DataSet& TFrameEndereco::ds() const
{
    ::DataSet* d = DataSet();
    // Raising here lets the callers use the reference without testing it.
    if (!d)
        RaiseError(QStringLiteral("O quadro de endereço não está ligado a um conjunto de dados."));
    return *d;
}

// Sets the handler on the Field objects themselves, replacing any OnSetText they had. Fields are
// looked up at the time of the call, so it has to run again if the dataset's fields are recreated.
void TFrameEndereco::LigarEventos(bool comCEP)
{
    auto ligar = [this](const TKyDBEdit* edit, void (TFrameEndereco::*handler)(Field&, const QString&)) {
        // Tested before ds() is reached, so an edit the host does not use needs no field in the
        // dataset.
        if (edit->DataField().isEmpty())
            return;
        // The handler holds a plain pointer to this frame, so the frame has to live as long as the
        // field may still receive text.
        ds().FieldByName(edit->DataField()).OnSetText = [this, handler](Field& f, const QString& t) {
            (this->*handler)(f, t);
        };
    };
    ligar(edtLocalidade_Id, &TFrameEndereco::Localidade_IdSetText);
    ligar(edtLocalidadeBairro_Id, &TFrameEndereco::LocalidadeBairro_IdSetText);
    ligar(edtLocalidadeLogradouro_Id, &TFrameEndereco::LocalidadeLogradouro_IdSetText);
    if (comCEP)
        ligar(edtCEP, &TFrameEndereco::CEPSetText);
}

Variant TFrameEndereco::valor(const TKyDBEdit* edit) const
{
    if (edit->DataField().isEmpty())
        return Variant::null();
    return ds().FieldByName(edit->DataField()).Value();
}

void TFrameEndereco::escrever(const TKyDBEdit* edit, const Variant& v)
{
    if (!edit->DataField().isEmpty())
        escreverCampo(edit->DataField(), v);
}

void TFrameEndereco::escreverNulos(std::initializer_list<const TKyDBEdit*> edits)
{
    for (const TKyDBEdit* e : edits)
        escrever(e, Variant::null());
}

void TFrameEndereco::escreverCampo(const QString& campo, const Variant& v)
{
    // Unassigned values are stored as Null, so a field has a single empty state whatever the
    // caller passes.
    ForceFieldValueByName(ds(), campo, v.isNullOrUnassigned() ? Variant::null() : v);
}

void TFrameEndereco::focar(TKyDBEdit* edit)
{
    // Hosts may hide or disable edits, in which case the focus stays where it is. Moving it is a
    // convenience and no look-up depends on it.
    if (edit->isVisible() && edit->isEnabled())
        edit->Editor()->setFocus();
}

// Every successful postcode look-up calls this before recording its own id, so at most one of the
// three is filled at a time.
void TFrameEndereco::limparEntidades()
{
    m_unidadeOperacionalCEP_Id.clear();
    m_grandeUsuarioCEP_Id.clear();
    m_caixaPostalComunitariaCEP_Id.clear();
}

// Decides whether a street determines its district. With first 10 and last 10, or first 10 and no
// last, district 10 and its name are written and the focus goes to the number. With first 10 and
// last 12, or a last without a first, nothing is written and the focus goes to the district.
void TFrameEndereco::regraBairro(const Variant& inicial, const Variant& final_, const Variant& bairroNome)
{
    // A street crossing several districts leaves the choice of district to the user.
    if (!final_.isNullOrUnassigned() && (inicial.isNullOrUnassigned() || final_.toInt() != inicial.toInt())) {
        focar(edtLocalidadeBairro_Id);
        return;
    }
    escrever(edtLocalidadeBairro_Id, inicial);
    escrever(edtBairro_Nome, bairroNome);
    focar(edtNumero);
}

// ---- Typed codes ----

void TFrameEndereco::Localidade_IdSetText(Field& Sender, const QString& Text)
{
    // Districts, streets and postcodes hang on the locality, so emptying it empties them too,
    // together with the number and complement. Sender is the locality field itself and is cleared
    // last.
    if (Text.isEmpty()) {
        escreverNulos({edtLocalidade_Nome, edtUf_Sigla, edtPais_Nome, edtLocalidadeBairro_Id, edtBairro_Nome,
                       edtLocalidadeLogradouro_Id, edtLogradouro_Nome, edtLogradouro_Complemento, edtComplemento,
                       edtNumero, edtCEP});
        escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
        Sender.Clear();
        return;
    }
    const int id = StrToInt(Text.trimmed());
    // A locality may have several postcode rows. The subquery takes the lowest id, say 7 out of 7
    // and 9, so one locality gives one row. The LEFT JOINs keep a locality that has no state,
    // country or postcode.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT l.Nome AS Localidade_Nome, uf.Sigla AS UF_Sigla, p.Nome AS Pais_Nome,"
                                        " lc.Id AS LocalidadeCEP_Id, lc.CEP"
                                        " FROM Localidade l"
                                        " LEFT JOIN UF uf ON uf.Id = l.UF_Id"
                                        " LEFT JOIN PaisRegiao pr ON pr.Id = uf.PaisRegiao_Id"
                                        " LEFT JOIN Pais p ON p.Id = IFNULL(pr.Pais_Id, uf.Pais_Id)"
                                        " LEFT JOIN LocalidadeCEP lc ON lc.Id ="
                                        " (SELECT MIN(c.Id) FROM LocalidadeCEP c WHERE c.Localidade_Id = l.Id)"
                                        " WHERE l.Id = :Id"),
                         {{"Id", id}});
    // Checked before the first write, so an unknown code leaves the address as it was.
    if (q->IsEmpty())
        RaiseErrorFmt(fend::kMsgLocalidade, {id});
    escrever(edtLocalidade_Nome, q->FieldByName("Localidade_Nome").Value());
    escrever(edtUf_Sigla, q->FieldByName("UF_Sigla").Value());
    escrever(edtPais_Nome, q->FieldByName("Pais_Nome").Value());
    // A locality without a postcode row leaves the postcode field alone, while LocalidadeCEP_Id
    // below is written either way and becomes Null.
    if (!q->FieldByName("CEP").IsNull())
        escrever(edtCEP, fend::cepTexto(q->FieldByName("CEP").Value()));
    escreverCampo(fend::kLocalidadeCEP_Id, q->FieldByName("LocalidadeCEP_Id").Value());
    // The handler has to store the code itself. Doing it after the look-up keeps a refused code
    // out of the field.
    ForceFieldValue(Sender, Variant(Text));
}

void TFrameEndereco::LocalidadeBairro_IdSetText(Field& Sender, const QString& Text)
{
    // A district is accepted only under a locality; without one the typed code is cleared without
    // a message. An unbound locality edit reads as Null and has the same effect, so a host that
    // uses this handler must bind edtLocalidade_Id.
    if (Text.isEmpty() || valor(edtLocalidade_Id).isNullOrUnassigned()) {
        escrever(edtBairro_Nome, Variant::null());
        Sender.Clear();
        return;
    }
    const int id = StrToInt(Text.trimmed());
    // The code is the id of the link between locality and district, not that of Bairro. The inner
    // join makes a link without its Bairro count as unknown.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT b.Nome FROM LocalidadeBairro lb JOIN Bairro b ON b.Id = lb.Bairro_Id"
                                        " WHERE lb.Id = :Id"),
                         {{"Id", id}});
    if (q->IsEmpty())
        RaiseErrorFmt(fend::kMsgBairro, {id});
    ForceFieldValue(Sender, Variant(Text));
    escrever(edtBairro_Nome, q->FieldByName("Nome").Value());
}

void TFrameEndereco::LocalidadeLogradouro_IdSetText(Field& Sender, const QString& Text)
{
    // Same rule as for the district: no locality, no street. Only the street's own fields are
    // cleared; district, postcode and number stay.
    if (Text.isEmpty() || valor(edtLocalidade_Id).isNullOrUnassigned()) {
        escrever(edtLogradouro_Nome, Variant::null());
        escrever(edtLogradouro_Complemento, Variant::null());
        Sender.Clear();
        return;
    }
    const int id = StrToInt(Text.trimmed());
    // The district name joined here is that of the street's first district, the only one
    // regraBairro may write. The LEFT JOINs let a street without a name or district still be
    // found.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT g.Nome AS Logradouro_Nome, ll.Complemento, ll.CEP,"
                                        " ll.LocalidadeBairro_Id_Inicial, ll.LocalidadeBairro_Id_Final,"
                                        " b.Nome AS Bairro_Nome"
                                        " FROM LocalidadeLogradouro ll"
                                        " LEFT JOIN Logradouro g ON g.Id = ll.Logradouro_Id"
                                        " LEFT JOIN LocalidadeBairro lb ON lb.Id = ll.LocalidadeBairro_Id_Inicial"
                                        " LEFT JOIN Bairro b ON b.Id = lb.Bairro_Id"
                                        " WHERE ll.Id = :Id"),
                         {{"Id", id}});
    if (q->IsEmpty())
        RaiseErrorFmt(fend::kMsgLogradouro, {id});
    ForceFieldValue(Sender, Variant(Text));
    // Fills the district or hands the choice to the user, and moves the focus accordingly.
    regraBairro(q->FieldByName("LocalidadeBairro_Id_Inicial").Value(),
                q->FieldByName("LocalidadeBairro_Id_Final").Value(), q->FieldByName("Bairro_Nome").Value());
    escrever(edtLogradouro_Complemento, q->FieldByName("Complemento").Value());
    // A street without a postcode of its own keeps the locality's.
    if (!q->FieldByName("CEP").IsNull())
        escrever(edtCEP, fend::cepTexto(q->FieldByName("CEP").Value()));
    escrever(edtLogradouro_Nome, q->FieldByName("Logradouro_Nome").Value());
}

// ---- Postcode ----

namespace fend {

// A unit's or large user's row: its locality, first district and street with their names.
QString sqlEntidadePostal(const QString& tabela, const QString& colunasExtra)
{
    // Builds the query shared by units and large users. tabela and colunasExtra are joined in as
    // text, so extra columns must bring their leading comma, as in ", x.CaixaPostal"; the postcode
    // stays a bound parameter. If several rows share a postcode, the lowest id wins.
    return QStringLiteral("SELECT x.Id, ") + kColunasLocalidade
           + QStringLiteral(", x.LocalidadeBairro_Id_Inicial, b.Nome AS Bairro_Nome, x.LocalidadeLogradouro_Id,"
                            " g.Nome AS Logradouro_Nome, ll.Complemento")
           + colunasExtra + QStringLiteral(" FROM ") + tabela + QStringLiteral(" x") + kJoinLocalidade
           + QStringLiteral(" LEFT JOIN LocalidadeBairro lb ON lb.Id = x.LocalidadeBairro_Id_Inicial"
                            " LEFT JOIN Bairro b ON b.Id = lb.Bairro_Id"
                            " LEFT JOIN LocalidadeLogradouro ll ON ll.Id = x.LocalidadeLogradouro_Id"
                            " LEFT JOIN Logradouro g ON g.Id = ll.Logradouro_Id"
                            " WHERE x.CEP = :CEP ORDER BY x.Id LIMIT 1");
}

} // namespace fend

// The locality of a postcode look-up's row, with its state and country.
void TFrameEndereco::escreverLocalidade(const ::DataSet& q)
{
    // The row must come from a query that selects kColunasLocalidade, whose four aliases are read
    // here.
    escrever(edtLocalidade_Id, q.FieldByName("Localidade_Id").Value());
    escrever(edtLocalidade_Nome, q.FieldByName("Localidade_Nome").Value());
    escrever(edtUf_Sigla, q.FieldByName("UF_Sigla").Value());
    escrever(edtPais_Nome, q.FieldByName("Pais_Nome").Value());
}

// Like the other four look-ups, returns false without writing anything when no row has the
// postcode, which lets CEPSetText go on to the next table.
bool TFrameEndereco::BuscarCEPUnidadeOperacional(int cep)
{
    auto q =
        KyOpenQuery(DM->Connection,
                    fend::sqlEntidadePostal(QStringLiteral("UnidadeOperacionalCEP"), QStringLiteral(", x.CaixaPostal")),
                    {{"CEP", cep}});
    if (q->IsEmpty())
        return false;
    escrever(edtLocalidadeBairro_Id, q->FieldByName("LocalidadeBairro_Id_Inicial").Value());
    escrever(edtBairro_Nome, q->FieldByName("Bairro_Nome").Value());
    escreverLocalidade(*q);
    // A unit without a street leaves the street fields as they are and does not overwrite them
    // with Null.
    if (!q->FieldByName("LocalidadeLogradouro_Id").IsNull()) {
        escrever(edtLocalidadeLogradouro_Id, q->FieldByName("LocalidadeLogradouro_Id").Value());
        escrever(edtLogradouro_Nome, q->FieldByName("Logradouro_Nome").Value());
        escrever(edtLogradouro_Complemento, q->FieldByName("Complemento").Value());
    }
    // Of the five look-ups, this is the only one that takes a post box from its row; the others
    // clear the field.
    escrever(edtCaixaPostal, q->FieldByName("CaixaPostal").Value());
    // LocalidadeCEP_Id belongs to postcodes of whole localities. Left filled, it would still point
    // to the row of an earlier address.
    escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
    // Clearing must come first, or it would wipe the id recorded on the next line.
    limparEntidades();
    m_unidadeOperacionalCEP_Id = q->FieldByName("Id").AsString();
    focar(edtNumero);
    return true;
}

bool TFrameEndereco::BuscarCEPCaixaPostalComunitaria(int cep)
{
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT x.Id, ") + fend::kColunasLocalidade
                             + QStringLiteral(" FROM CaixaPostalComunitaria x") + fend::kJoinLocalidade
                             + QStringLiteral(" WHERE x.CEP = :CEP ORDER BY x.Id LIMIT 1"),
                         {{"CEP", cep}});
    if (q->IsEmpty())
        return false;
    escreverLocalidade(*q);
    // A community post box row gives only the locality, so district, street and post box from an
    // earlier postcode are removed and the focus goes to the district for the user to fill in.
    escreverNulos({edtLocalidadeBairro_Id, edtBairro_Nome, edtLocalidadeLogradouro_Id, edtLogradouro_Nome,
                   edtLogradouro_Complemento, edtCaixaPostal});
    escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
    limparEntidades();
    m_caixaPostalComunitariaCEP_Id = q->FieldByName("Id").AsString();
    focar(edtLocalidadeBairro_Id);
    return true;
}

bool TFrameEndereco::BuscarCEPGrandeUsuario(int cep)
{
    auto q = KyOpenQuery(DM->Connection, fend::sqlEntidadePostal(QStringLiteral("GrandeUsuarioCEP"), QString()),
                         {{"CEP", cep}});
    if (q->IsEmpty())
        return false;
    escrever(edtLocalidadeBairro_Id, q->FieldByName("LocalidadeBairro_Id_Inicial").Value());
    escrever(edtBairro_Nome, q->FieldByName("Bairro_Nome").Value());
    escreverLocalidade(*q);
    // Written even when Null, unlike in the unit look-up: a large user without a street clears the
    // street fields.
    escrever(edtLocalidadeLogradouro_Id, q->FieldByName("LocalidadeLogradouro_Id").Value());
    escrever(edtLogradouro_Nome, q->FieldByName("Logradouro_Nome").Value());
    escrever(edtLogradouro_Complemento, q->FieldByName("Complemento").Value());
    escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
    escrever(edtCaixaPostal, Variant::null());
    limparEntidades();
    m_grandeUsuarioCEP_Id = q->FieldByName("Id").AsString();
    focar(edtNumero);
    return true;
}

bool TFrameEndereco::BuscarCEPLogradouro(int cep)
{
    // Only localities coded street by street give their streets postcodes of their own.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT x.Id, ") + fend::kColunasLocalidade
                             + QStringLiteral(", g.Nome AS Logradouro_Nome, x.Complemento,"
                                              " x.LocalidadeBairro_Id_Inicial, x.LocalidadeBairro_Id_Final,"
                                              " b.Nome AS Bairro_Nome"
                                              " FROM LocalidadeLogradouro x")
                             + fend::kJoinLocalidade
                             + QStringLiteral(" LEFT JOIN Logradouro g ON g.Id = x.Logradouro_Id"
                                              " LEFT JOIN LocalidadeBairro lb ON lb.Id = x.LocalidadeBairro_Id_Inicial"
                                              " LEFT JOIN Bairro b ON b.Id = lb.Bairro_Id"
                                              " WHERE x.CEP = :CEP AND l.TipoCep <> 0 ORDER BY x.Id LIMIT 1"),
                         {{"CEP", cep}});
    if (q->IsEmpty())
        return false;
    escreverLocalidade(*q);
    // The query runs over LocalidadeLogradouro itself, so the row's Id is the street code.
    escrever(edtLocalidadeLogradouro_Id, q->FieldByName("Id").Value());
    escrever(edtLogradouro_Nome, q->FieldByName("Logradouro_Nome").Value());
    escrever(edtLogradouro_Complemento, q->FieldByName("Complemento").Value());
    escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
    escrever(edtCaixaPostal, Variant::null());
    limparEntidades();
    // Comes last because it also places the focus, on the number or on the district depending on
    // the street.
    regraBairro(q->FieldByName("LocalidadeBairro_Id_Inicial").Value(),
                q->FieldByName("LocalidadeBairro_Id_Final").Value(), q->FieldByName("Bairro_Nome").Value());
    return true;
}

// Last resort of the postcode search: the postcode covers a whole locality and says nothing of
// district or street. Those are cleared, and the focus goes to the street.
bool TFrameEndereco::BuscarCEPLocalidade(int cep)
{
    auto q =
        KyOpenQuery(DM->Connection,
                    QStringLiteral("SELECT x.Id, ") + fend::kColunasLocalidade + QStringLiteral(" FROM LocalidadeCEP x")
                        + fend::kJoinLocalidade + QStringLiteral(" WHERE x.CEP = :CEP ORDER BY x.Id LIMIT 1"),
                    {{"CEP", cep}});
    if (q->IsEmpty())
        return false;
    escreverLocalidade(*q);
    // Here the row's Id is that of LocalidadeCEP; no other postcode look-up stores a value in this
    // field.
    escreverCampo(fend::kLocalidadeCEP_Id, q->FieldByName("Id").Value());
    escreverNulos({edtLocalidadeBairro_Id, edtBairro_Nome, edtLocalidadeLogradouro_Id, edtLogradouro_Nome,
                   edtLogradouro_Complemento, edtCaixaPostal});
    limparEntidades();
    focar(edtLocalidadeLogradouro_Id);
    return true;
}

void TFrameEndereco::CEPSetText(Field& Sender, const QString& Text)
{
    // Keeps the digits only, so "12345-678" is looked up as 12345678. isDigit also accepts digits
    // of other scripts, which the test against 128 leaves out.
    QString digitos;
    for (const QChar c : Text)
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
    // Text without a single digit, such as "-", counts as empty. Number and complement are kept,
    // as they do not come from the postcode.
    if (digitos.isEmpty()) {
        escreverNulos({edtLocalidade_Id, edtLocalidade_Nome, edtUf_Sigla, edtPais_Nome, edtLocalidadeBairro_Id,
                       edtBairro_Nome, edtLocalidadeLogradouro_Id, edtLogradouro_Nome, edtLogradouro_Complemento,
                       edtCaixaPostal});
        escreverCampo(fend::kLocalidadeCEP_Id, Variant::null());
        limparEntidades();
        Sender.Clear();
        return;
    }
    // More digits than a postcode has can be no postcode.
    bool ok = digitos.size() <= 8;
    // Eight digits reach 99999999 at most, which fits an int. Leading zeros drop out, so
    // "01234567" becomes 1234567, the form the tables store.
    const int cep = ok ? digitos.toInt(&ok) : 0;
    // The order is the precedence: || stops at the first table that knows the postcode, so one
    // found both as a unit and as a street is taken as the unit. Only the look-up that matches
    // writes to the dataset.
    if (!ok
        || !(BuscarCEPUnidadeOperacional(cep) || BuscarCEPCaixaPostalComunitaria(cep) || BuscarCEPGrandeUsuario(cep)
             || BuscarCEPLogradouro(cep) || BuscarCEPLocalidade(cep)))
        RaiseFieldErrorFmt(&Sender, fend::kMsgCEP, {digitos});
    // The look-ups do not write the postcode themselves. It is stored here, after a match, so a
    // refused one does not reach the field.
    ForceFieldValue(Sender, Variant(digitos));
}

// ---- Check before saving ----

void TFrameEndereco::ValidarEndereco()
{
    const Variant localidade = valor(edtLocalidade_Id);
    // An unbound locality edit reads as Null and is refused too. The error goes to the control,
    // which exists whether bound or not.
    if (fend::emBranco(localidade))
        RaiseControlErrorFmt(edtLocalidade_Id, fend::kMsgEmBranco, {QStringLiteral("Localidade")});
    const int id = localidade.toInt();
    // The code is checked against the table again because the dataset may hold one that never
    // passed through Localidade_IdSetText.
    if (KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM Localidade WHERE Id = :Id"), {{"Id", id}})
            .isNullOrUnassigned())
        RaiseFieldErrorFmt(&ds().FieldByName(edtLocalidade_Id->DataField()), fend::kMsgLocalidade, {id});
    // A complement is enough by itself; district, street and number are required only when it is
    // blank.
    if (!fend::emBranco(valor(edtComplemento)))
        return;
    // With district 10, street 20 and no number, a blank complement is refused; with number 5 as
    // well, the address passes.
    if (fend::emBranco(valor(edtLocalidadeBairro_Id)) || fend::emBranco(valor(edtLocalidadeLogradouro_Id))
        || fend::emBranco(valor(edtNumero))) {
        // The error is tied to the complement's field when there is one, and otherwise to the edit
        // itself.
        Field* complemento =
            edtComplemento->DataField().isEmpty() ? nullptr : &ds().FieldByName(edtComplemento->DataField());
        if (complemento)
            RaiseFieldErrorFmt(complemento, fend::kMsgEmBranco, {QStringLiteral("Complemento")});
        RaiseControlErrorFmt(edtComplemento, fend::kMsgEmBranco, {QStringLiteral("Complemento")});
    }
}

// ---- Searches ----

namespace fend {

// A search button can be pressed while the dataset is only browsing, so the write needs edit mode
// first. A dataset already editing or inserting is left in its state.
void editar(DataSet& d)
{
    if (d.State() != TDataSetState::dsEdit && d.State() != TDataSetState::dsInsert)
        d.Edit();
}

} // namespace fend

void TFrameEndereco::edtLocalidade_IdButtonClick(QObject*)
{
    TLocalidade dados;
    // Leaving the search without a choice returns before editar, so the dataset is not put into
    // edit mode for nothing.
    if (!GetBusca().Localidade(dados))
        return;
    fend::editar(ds());
    escrever(edtLocalidade_Id, dados.Id);
    escrever(edtLocalidade_Nome, dados.Nome);
    escrever(edtUf_Sigla, dados.UF_Sigla);
    escrever(edtPais_Nome, dados.Pais_Nome);
    // An empty postcode is skipped: cepTexto pads whatever is not Null, and "" would become
    // "00000000".
    if (!dados.CEP.isEmpty())
        escrever(edtCEP, fend::cepTexto(dados.CEP));
    if (!dados.LocalidadeCEP_Id.isEmpty())
        escreverCampo(fend::kLocalidadeCEP_Id, dados.LocalidadeCEP_Id);
}

void TFrameEndereco::edtLocalidadeBairro_IdButtonClick(QObject*)
{
    TLocalidadeBairro dados;
    if (!GetBusca().LocalidadeBairroPorLocalidade(dados, valor(edtLocalidade_Id).toInt(), true))
        return;
    fend::editar(ds());
    escrever(edtLocalidadeBairro_Id, dados.Id);
    // The search record gives names as plain strings, so a missing one is turned into Null before
    // it is written.
    escrever(edtBairro_Nome, fend::textoOuNulo(dados.Bairro_Nome));
}

void TFrameEndereco::edtLocalidadeLogradouro_IdButtonClick(QObject*)
{
    TLocalidadeLogradouro dados;
    if (!GetBusca().LocalidadeLogradouroCEP(dados, valor(edtLocalidade_Id).toInt(), true))
        return;
    fend::editar(ds());
    escrever(edtLocalidadeLogradouro_Id, dados.Id);
    escrever(edtLogradouro_Nome, fend::textoOuNulo(dados.Logradouro_Nome));
    escrever(edtLogradouro_Complemento, fend::textoOuNulo(dados.Logradouro_Complemento));
    // textoOuNulo has to go first: it makes an empty postcode Null, which cepTexto passes through
    // unpadded.
    escrever(edtCEP, fend::cepTexto(fend::textoOuNulo(dados.Logradouro_CEP)));
}
