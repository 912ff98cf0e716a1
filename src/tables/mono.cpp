#include "tables/mono.h"

#include "app/u_dm.h"
#include "base/texto.h"

#include <QSqlRecord>

namespace mono {

QList<Registro> lista()
{
    Consulta q(QStringLiteral("select ID,NCM,EX,GRUPO,INICIO,TERMINO,EXCLUSO,DIGITADO from MONO "));
    q.executa();
    const QSqlRecord campos = q.query().record();
    const int iId = campos.indexOf(QStringLiteral("ID")), iNcm = campos.indexOf(QStringLiteral("NCM")),
              iEx = campos.indexOf(QStringLiteral("EX")), iGrupo = campos.indexOf(QStringLiteral("GRUPO")),
              iInicio = campos.indexOf(QStringLiteral("INICIO")), iTermino = campos.indexOf(QStringLiteral("TERMINO")),
              iExcluso = campos.indexOf(QStringLiteral("EXCLUSO")), iDigitado = campos.indexOf(QStringLiteral("DIGITADO"));
    QList<Registro> l;
    QSqlQuery &r = q.query();
    while (r.next()) {
        Registro reg;
        reg.id = r.value(iId).toLongLong();
        reg.ncm = r.value(iNcm).toString();
        reg.ex = r.value(iEx).toString();
        reg.grupo = r.value(iGrupo).toString();
        reg.inicio = r.value(iInicio).toString();
        reg.termino = r.value(iTermino).toString();
        reg.excluso = r.value(iExcluso).toString();
        reg.digitado = r.value(iDigitado).toString();
        l.append(reg);
    }
    return l;
}

namespace {
Consulta &liga(Consulta &q, const QString &ncm, const QString &grupo, const QString &inicio, const QString &termino,
               const QString &ex, const QString &excluso, const QString &digitado)
{
    // a null QString would be stored as NULL: an empty edit is an empty text
    auto t = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    return q.bind(QStringLiteral("NCM"), t(ncm))
        .bind(QStringLiteral("GRUPO"), t(grupo))
        .bind(QStringLiteral("INICIO"), t(inicio))
        .bind(QStringLiteral("TERMINO"), t(termino))
        .bind(QStringLiteral("EX"), t(ex))
        .bind(QStringLiteral("EXCLUSO"), excluso)
        .bind(QStringLiteral("DIGITADO"), digitado);
}

const QString INSERE = QStringLiteral("insert into MONO (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO) "
                                      " values (:NCM, :GRUPO, :INICIO, :TERMINO, :EX, :EXCLUSO, :DIGITADO)");
}

Problema confere(const Campos &c)
{
    if (texto::vazio(c.ncm)) return {CampoMono::Ncm, QStringLiteral("Informe o NCM.")};
    const QString formato = QStringLiteral("%1: \"%2\" não é uma data válida no formato dd/mm/aaaa.");
    switch (confereVigencia(c.inicio, c.termino)) {
    case ProblemaVigencia::Inicio: return {CampoMono::Inicio, formato.arg(QStringLiteral("Início"), c.inicio)};
    case ProblemaVigencia::Termino:
        return {CampoMono::Termino,
                formato.arg(QStringLiteral("Término"), c.termino) + QStringLiteral(" Deixe-o vazio para uma vigência sem fim.")};
    case ProblemaVigencia::TerminoAntesDoInicio:
        return {CampoMono::Termino, QStringLiteral("Término: %1 é anterior ao Início %2.").arg(c.termino, c.inicio)};
    case ProblemaVigencia::Nenhum: break;
    }
    return {};
}

bool salva(qint64 id, const Campos &c)
{
    const QString excluso = c.excluso ? QStringLiteral("S") : QStringLiteral("N");
    Consulta q;
    if (id != 0) {
        q.sql(QStringLiteral(" update MONO set  NCM =:NCM,  GRUPO =:GRUPO,  INICIO =:INICIO,  EX =:EX, "
                             " EXCLUSO =:EXCLUSO,  DIGITADO =:DIGITADO,  TERMINO =:TERMINO  where ID =:OLD_ID "));
        q.bind(QStringLiteral("OLD_ID"), id);
    } else {
        q.sql(INSERE);
    }
    liga(q, c.ncm, c.grupo, c.inicio, c.termino, c.ex, excluso, QStringLiteral("S")).executa();
    return q.query().numRowsAffected() > 0;
}

bool exclui(qint64 id)
{
    Consulta q(QStringLiteral("delete from MONO where ID =:OLD_ID"));
    q.bind(QStringLiteral("OLD_ID"), id).executa();
    return q.query().numRowsAffected() > 0;
}

int importa(const QList<LinhaArquivoMono> &linhas, const Progresso &progresso)
{
    const int total = int(linhas.size());
    Transacao t;
    Consulta(QStringLiteral("delete from MONO where DIGITADO = 'N'")).executa();
    Consulta q(INSERE);
    const QString nao = QStringLiteral("N");
    for (int i = 0; i < total; ++i) {
        const LinhaArquivoMono &l = linhas[i];
        liga(q, l.ncm, l.grupo, l.inicio, l.termino, l.ex, l.excluso, nao).executa();
        if (progresso) progresso(i + 1, total);
    }
    t.confirma();
    return total;
}

int importaArquivo(const QString &caminho, const Progresso &progresso)
{
    return importa(leArquivoMono(caminho), progresso);
}

}
